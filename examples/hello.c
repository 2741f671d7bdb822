/* hello.c - the smallest listing: one function, one line of output. */
#include <stdio.h>

int main(void)
{
    printf("Hello from PRNBAR.\n");
    return 0;
}
