/*
 * Writes pictures, replay files and movies of the run under way when the window asks for them. The
 * entries of `services_course` are plain functions, so a request reaches its `Prises` object
 * through one file-level pointer, which `brancher` sets and the destructor clears. A picture, a
 * replay or a view is written within the request; a movie stays open between two requests and is
 * fed as an observer meanwhile. Outcomes go back in `message`, except those of `finir_film`, which
 * are said on standard error.
 */
#include "program/course/prises.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "colony/etat.hpp"
#include "platform/plateforme.hpp"
#include "program/ecriture/ecriture.hpp"
#include "program/sorties/instantane.hpp"
#include "program/rejeu/rejeu.hpp"
#include "program/course/sorties.hpp"
#include "simulation/cycle.hpp"
#include "simulation/observateurs.hpp"

namespace fm {

namespace {

// The captures of the run going on, for the window's services.
Prises* prises_en_cours = nullptr;

// With no run connected it returns false and leaves `message` as it was.
bool prendre_en_cours(Prise quoi, std::string& message) {
    if (prises_en_cours == nullptr) return false;
    return prises_en_cours->prendre(quoi, message);
}

bool film_en_cours() { return prises_en_cours != nullptr && prises_en_cours->film_en_cours(); }

bool vue_en_cours(const std::uint8_t* codes, int largeur, int hauteur, std::string& message) {
    return prises_en_cours != nullptr && prises_en_cours->prendre_vue(codes, largeur, hauteur, message);
}

// Where the files go, for the status line.
std::string dossier() {
    // The error code form does not throw when the current folder cannot be read, and the status
    // line then gets words instead of a path.
    std::error_code ec;
    const std::filesystem::path d = std::filesystem::current_path(ec);
    return ec ? std::string("the current folder") : d.string();
}

}  // namespace

Prises::~Prises() {
    // Only the object connected last may clear the services: one destroyed after another took over
    // must not cut that other off.
    if (prises_en_cours == this) {
        prises_en_cours = nullptr;
        services_course.capturer = nullptr;
        services_course.film_en_cours = nullptr;
        services_course.capturer_vue = nullptr;
    }
    film_.abandonner();
}

void Prises::brancher(int zoom, int images_tous) {
    zoom_ = zoom;
    images_tous_ = images_tous;
    finie_ = false;
    prises_en_cours = this;
    services_course.capturer = prendre_en_cours;
    // Without `fm::` the name would find the member function of `Prises`, which is no plain
    // function.
    services_course.film_en_cours = fm::film_en_cours;
    services_course.capturer_vue = vue_en_cours;
}

bool Prises::prendre_vue(const std::uint8_t* codes, int largeur, int hauteur, std::string& message) {
    const std::string n = nom_prise(faits_course(), "-view.png");
    std::string erreur;
    const bool ok = ecrire_sur(
        n, [=](std::FILE* f) { return ecrire_png_codes(f, codes, largeur, hauteur); }, erreur);
    message = ok ? "wrote " + n + " in " + dossier() : erreur;
    return ok;
}

std::string nom_prise(const FaitsCourse& faits, const char* extension) {
    std::string n = "fourmiliere-s" + std::to_string(faits.graine) + "-a" + std::to_string(faits.nombre_fourmis) + "-c";
    // `faits.cycle` counts finished cycles, so a wait at an ant's slot belongs to the next one:
    // cycle 40 with slot 3 gives "-c41-ant3".
    if (faits.case_fourmi > 0)
        n += std::to_string(faits.cycle + 1) + "-ant" + std::to_string(faits.case_fourmi);
    else
        n += std::to_string(faits.cycle);
    return n + extension;
}

bool Prises::prendre(Prise quoi, std::string& message) {
    std::string erreur;
    if (quoi == Prise::film) {
        if (film_.ouvert()) {
            const bool ok = film_.finir(nombre_polls, erreur);
            retirer_observateur(film_);
            message = ok ? "movie " + nom_film_ + " written in " + dossier() : erreur;
            return ok;
        }
        // Kept in a member because the cycle moves on while filming: the closing message must name
        // the file as it was opened.
        nom_film_ = nom_prise(faits_course(), ".gif");
        if (!film_.ouvrir(nom_film_, images_tous_, erreur, zoom_)) {
            message = erreur;
            return false;
        }
        film_.prendre(nombre_polls);
        ajouter_observateur(film_);
        message = "filming into " + nom_film_ + " (Ctrl+M ends it)";
        return true;
    }
    const std::string n = nom_prise(faits_course(), quoi == Prise::instantane ? ".png" : ".rep");
    bool ok;
    if (quoi == Prise::instantane) {
        const int z = zoom_;
        ok = ecrire_sur(n, [z](std::FILE* f) { return ecrire_png_agrandi(f, z); }, erreur);
    } else {
        // Up to here: as if the window had been closed now, unless the run has ended.
        const std::string t = texte_rejeu(course_terminee(FinBoucle{!finie_, 0}));
        ok = ecrire_sur(n, [&t](std::FILE* f) { return std::fwrite(t.data(), 1, t.size(), f) == t.size(); }, erreur);
    }
    message = ok ? "wrote " + n + " in " + dossier() : erreur;
    return ok;
}

void Prises::finir_film(const char* pourquoi) {
    if (!film_.ouvert()) return;
    std::string erreur;
    // The observer is withdrawn whether or not the file can then be finished.
    retirer_observateur(film_);
    if (film_.finir(nombre_polls, erreur))
        std::fprintf(stderr, "fourmiliere: the movie %s ends %s\n", nom_film_.c_str(), pourquoi);
    else
        std::fprintf(stderr, "fourmiliere: %s\n", erreur.c_str());
}

}  // namespace fm
