#ifndef TAVRIMO_TAKETURNS_H
#define TAVRIMO_TAKETURNS_H

// Runs repetition `i` of a measurement and of its floor, the floor first on
// odd repetitions, so that neither always runs in the other's wake (a warm
// cache, a core still busy).
template <typename Program, typename Floor>
void takeTurns(int i, const Program &program, const Floor &floor)
{
    if (i % 2) {
        floor();
        program();
    } else {
        program();
        floor();
    }
}

#endif // TAVRIMO_TAKETURNS_H
