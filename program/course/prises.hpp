#pragma once
// What the window asks the program to write of the run as it stands (its
// captures: Ctrl+S, Ctrl+R, Ctrl+M): the world as a PNG, the run so far as a
// replay file, a movie from now on. Each goes through the one safe way of
// writing, in the current folder, under a name made of the seed, the number
// of ants and the cycle, and is said on the window's status line.
#include <cstdint>
#include <string>

#include "platform/affichage.hpp"
#include "program/sorties/film.hpp"

namespace fm {

// The name a file of the run as it stands is saved under, by the window's
// captures and the page's downloads alike: fourmiliere-s7-a25-c1234, with
// the slot of a step-mode wait fourmiliere-s7-a25-c1235-ant12, then
// `extension` (".png", ".rep", ".gif", ".csv").
std::string nom_prise(const FaitsCourse& faits, const char* extension);

class Prises {
public:
    Prises() = default;
    Prises(const Prises&) = delete;
    Prises& operator=(const Prises&) = delete;
    ~Prises();

    // For the run about to start: `zoom` for the pictures and the movie,
    // a movie frame every `images_tous` cycles. The window's services point here.
    void brancher(int zoom, int images_tous);
    // The run's loop has ended (a replay then ends as the run did).
    void course_finie() { finie_ = true; }
    // ... and goes on again, from a cycle the timeline put it back at.
    void course_reprise() { finie_ = false; }
    // Writes `quoi`; `message` says what was written where, or why not.
    bool prendre(Prise quoi, std::string& message);
    // Writes what the window shows, `largeur` x `hauteur` codes, beside.
    bool prendre_vue(const std::uint8_t* codes, int largeur, int hauteur, std::string& message);
    // The movie under way, if any, finished and put in place; said on
    // standard error (`pourquoi`: what ended it).
    void finir_film(const char* pourquoi);
    bool film_en_cours() const { return film_.ouvert(); }

private:
    int zoom_ = 1;
    int images_tous_ = 10;
    bool finie_ = false;
    Film film_;
    std::string nom_film_;
};

}  // namespace fm
