/*
 * Runs the main menu until a match has been chosen.
 */
#pragma once

void MainMenu();
void ShowBackgroundPreview();
void ShowGridColourName();
void NextGridColour();
