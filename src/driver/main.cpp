// Entry point of prnbar; the driver holds the whole run.
int main() { return 0; }
