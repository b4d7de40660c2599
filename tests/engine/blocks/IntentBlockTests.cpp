int runIntentBlockTests(int, char**) {
    return 0;
}
