int runLibraryBlockTests(int, char**) {
    return 0;
}
