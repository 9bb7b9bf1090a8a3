#include "config/config.h"

ConfigurationRecord Configuration;
