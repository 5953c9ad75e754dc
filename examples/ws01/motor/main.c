/* motor: main.c */
#include "motor.h"

int motor_main(void) { return 0; }
