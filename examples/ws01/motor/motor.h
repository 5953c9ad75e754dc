/* motor.h */
#pragma once
void motor_start(void);
