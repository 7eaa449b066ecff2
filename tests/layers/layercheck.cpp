// Nothing runs here: the program exists to be linked against one layer whole.
int main() { return 0; }
