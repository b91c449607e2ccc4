#pragma once
// The line where the number of ants is typed, edited as the PC's console
// edits it. No screen here: LigneEcran (ligne_ecran.hpp) shows what each
// key asks for.
#include <string>

#include "display/commun/clavier.hpp"

namespace fm {

class EditeurLigne {
public:
    // `place`: how many characters the line can hold.
    explicit EditeurLigne(int place) : place_(place) {}

    // What one key does to the line.
    struct Effet {
        int effaces = 0;       // characters taken off its end, the last first
        char ecrit = '\0';     // the character added at its end; '\0' for none
        bool validee = false;  // Enter: the line is complete
    };

    // `code`, a byte of the keyboard queue: Enter gives the line, Backspace
    // takes its last character back, Escape the whole line; a printable byte
    // (0x20 and above, code page 437 included) goes at the end, shown while
    // there is room, kept unseen past it so that the line is judged as typed;
    // anything else does nothing.
    Effet touche(int code);

    // The whole line typed, the part past the row included.
    const std::string& ligne() const { return ligne_; }

private:
    int place_;
    std::string ligne_;
};

}  // namespace fm
