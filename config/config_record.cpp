#include "config/config.h"

ConfigurationRecord Configuration;
uint8_t ConfigRecords[ConfigRecordCount][ConfigRecordSize];
