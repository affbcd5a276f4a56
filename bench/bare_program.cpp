// A program that loads the C++ libraries the game needs, links no SDL and does nothing: the
// yardstick for a headless start (headless_speed.sh).
int main() {
    return 0;
}
