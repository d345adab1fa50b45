// An empty program. Linked with every object of one library and with the
// libraries that library may use, it links only when the library calls
// nothing beyond them (cmake/layers.cmake).
int main() { return 0; }
