void motor_start(void) {}
