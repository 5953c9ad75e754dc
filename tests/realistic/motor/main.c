int main(void) { motor_start(); return 0; }
