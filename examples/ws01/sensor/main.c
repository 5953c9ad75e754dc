/* sensor: main.c */
#include "sensor.h"

int sensor_main(void) { return 0; }
