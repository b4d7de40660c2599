int runSongBlockTests(int, char**) {
    return 0;
}
