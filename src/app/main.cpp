// Command line of the game; picks the backend.
int main() { return 0; }
