/* comm: uart.c */
#include "comm.h"

int comm_uart(void) { return 0; }
