/* sensor: adc.c */
#include "sensor.h"

int sensor_adc(void) { return 0; }
