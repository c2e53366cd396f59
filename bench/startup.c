/* Start-up and exit of an empty program: the cost of loading the library
   and running its initialisation and termination. */
int main(void) { return 0; }
