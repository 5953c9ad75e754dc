/* motor: motor.c */
#include "motor.h"

int motor_motor(void) { return 0; }
