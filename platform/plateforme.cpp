#include "platform/plateforme.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/affichage.hpp"
#include "platform/cp437.hpp"

namespace fm {

namespace {

AffichageNeutre affichage_neutre;

}  // namespace

FM_ETAT_PLATEFORME(FM_DEFINIR)

namespace {

// The keys waiting to be read, oldest first: taken and put back by the
// checkpoints beside the list, with touches_en_attente.
#define FM_CLAVIER(X) X(std::deque<int>, clavier, , , a_part)
FM_CLAVIER(FM_DEFINIR)

const Globale globales[] = {FM_ETAT_PLATEFORME(FM_GLOBALE) FM_CLAVIER(FM_GLOBALE)};

FaitsCourse aucun_fait() { return {}; }

// Rows of the current mode's text grid: 25 on the text screen, 30 cells of
// 8 x 16 pixels on the graphics screen.
int lignes_du_mode() { return mode_video == MODE_GRAPHIQUE ? HAUTEUR / HAUTEUR_CELLULE : LIGNES_TEXTE; }

// Raster and counts are cleared together: colour 0 is not the followed colour, so zero counts are
// exact.
void effacer_raster() {
    std::memset(raster, 0, sizeof raster);
    std::memset(suivie_autour, 0, sizeof suivie_autour);
    total_suivie = 0;
}

// Blank cells take the current colours, so a caller that resets the colours must do it first.
void vider_texte() {
    for (auto& ligne : texte)
        for (auto& c : ligne) c = {' ', static_cast<unsigned char>(couleur_texte),
                                   static_cast<unsigned char>(couleur_fond & 15)};
}

void defiler_texte() {
    // Source and destination overlap, hence memmove; rows 2 to 25 move up and the last is blanked
    // below.
    std::memmove(&texte[0][0], &texte[1][0], sizeof(Cellule) * COLONNES_TEXTE * (LIGNES_TEXTE - 1));
    for (auto& c : texte[LIGNES_TEXTE - 1])
        c = {' ', static_cast<unsigned char>(couleur_texte),
             static_cast<unsigned char>(couleur_fond & 15)};
}

// On the last graphics row the cursor only returns to column 1: nothing scrolls, since that would
// move the world.
void ligne_suivante() {
    colonne_texte = 1;
    if (ligne_texte < lignes_du_mode()) {
        ++ligne_texte;
    } else if (mode_video != MODE_GRAPHIQUE) {
        defiler_texte();
    }
}

// One character cell on the graphics screen. Only the full block is ever
// written there: it fills the cell, which is how the food blocks are drawn.
void caractere_graphique(unsigned char c) {
    if (c != 0xDB) return;
    // Cursor positions count from 1: row 2, column 3 starts at pixel (16, 16).
    const int x0 = LARGEUR_CELLULE * (colonne_texte - 1);
    const int y0 = HAUTEUR_CELLULE * (ligne_texte - 1);
    for (int y = y0; y < y0 + HAUTEUR_CELLULE && y < HAUTEUR; ++y)
        for (int x = x0; x < x0 + LARGEUR_CELLULE && x < LARGEUR; ++x)
            poser_pixel(x, y, static_cast<std::uint8_t>(couleur_texte & 15));
}

}  // namespace

const Globales GLOBALES_PLATEFORME{globales};
FaitsCourse (*faits_course)() = aucun_fait;

// No key can ever come from this display, so waiting would never end; the throw leaves _getch
// before it reads the empty queue.
void AffichageNeutre::attendre_touche() { exit(1); }

void installer_affichage(Affichage* a) {
    // The pointer is set before installation() runs, so that call already finds the new display in
    // place. The object is not owned here and must outlive its use.
    affichage = a != nullptr ? a : &affichage_neutre;
    affichage->installation();
}

// A pixel at (17, 5) lies in tile column 2, row 0, so columns 1 to 3 of rows 0 and 1 change; row
// -1 is skipped. A count covers at most nine tiles of 64 pixels, 576, well within 16 bits.
void compter_suivie(int x, int y, int pas) {
    total_suivie += pas;
    const int tx = x / TUILE, ty = y / TUILE;
    for (int j = ty - 1; j <= ty + 1; ++j)
        for (int i = tx - 1; i <= tx + 1; ++i)
            if (j >= 0 && j < TUILES_Y && i >= 0 && i < TUILES_X)
                suivie_autour[j][i] = static_cast<std::uint16_t>(suivie_autour[j][i] + pas);
}

void recompter_tuiles() {
    std::memset(suivie_autour, 0, sizeof suivie_autour);
    total_suivie = 0;
    for (int y = 0; y < HAUTEUR; ++y)
        for (int x = 0; x < LARGEUR; ++x)
            if (raster[y][x] == COULEUR_SUIVIE) compter_suivie(x, y, 1);
}

// The colours are reset before vider_texte, which fills with them, and the display is told last,
// when the buffers are already blank.
void _setvideomode(std::int16_t mode) {
    mode_video = mode;
    effacer_raster();
    couleur_fond = 0;
    couleur_texte = 7;
    vider_texte();
    ligne_texte = colonne_texte = 1;
    affichage->changement_mode(mode);
}

void _clearscreen(std::int16_t) {
    if (mode_video == MODE_GRAPHIQUE) effacer_raster();
    else vider_texte();
    ligne_texte = colonne_texte = 1;
}

void _settextcolor(std::int16_t couleur) { couleur_texte = couleur; }

std::int32_t _setbkcolor(std::int32_t couleur) {
    const std::int32_t avant = couleur_fond;
    couleur_fond = couleur;
    return avant;
}

void _settextposition(std::int16_t ligne, std::int16_t colonne) {
    // The limit depends on the mode: row 28 stays 28 on the graphics screen but becomes 25 on the
    // text screen.
    ligne_texte = ligne < 1 ? 1 : (ligne > lignes_du_mode() ? lignes_du_mode() : ligne);
    colonne_texte = colonne < 1 ? 1 : (colonne > COLONNES_TEXTE ? COLONNES_TEXTE : colonne);
}

void _outtext(const char* s) {
    for (; *s != '\0'; ++s) {
        const auto c = static_cast<unsigned char>(*s);
        if (c == '\n') {
            ligne_suivante();
            continue;
        }
        if (mode_video == MODE_GRAPHIQUE) {
            caractere_graphique(c);
        } else {
            texte[ligne_texte - 1][colonne_texte - 1] = {
                c, static_cast<unsigned char>(couleur_texte & 15),
                static_cast<unsigned char>(couleur_fond & 15)};
        }
        // The wrap comes right after column 80 is written, so filling the bottom right text cell
        // scrolls at once, before another character arrives.
        if (colonne_texte < COLONNES_TEXTE) ++colonne_texte;
        else ligne_suivante();
    }
}

// Draws the outline only, in couleur_trait; _setpixel drops whatever falls off the screen.
void _rectangle(std::int16_t, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    for (int x = x1; x <= x2; ++x) {
        _setpixel(static_cast<std::int16_t>(x), y1);
        _setpixel(static_cast<std::int16_t>(x), y2);
    }
    for (int y = y1; y <= y2; ++y) {
        _setpixel(x1, static_cast<std::int16_t>(y));
        _setpixel(x2, static_cast<std::int16_t>(y));
    }
}

void _ellipse(std::int16_t, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    // Midpoint algorithm over one quadrant, mirrored four ways. A box of odd
    // width or height has a centre between two pixels: the left/upper half is
    // drawn around cx and the right/lower around cx + dx.
    const long cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // For x from 10 to 15, cx is 12, dx 1 and a 2: the left half reaches 12 - 2 = 10 and the right
    // 13 + 2 = 15.
    const long dx = (x2 - x1) % 2, dy = (y2 - y1) % 2;
    const long a = (x2 - x1) / 2, b = (y2 - y1) / 2;
    auto quatre = [&](long x, long y) {
        _setpixel(static_cast<std::int16_t>(cx + dx + x), static_cast<std::int16_t>(cy + dy + y));
        _setpixel(static_cast<std::int16_t>(cx - x), static_cast<std::int16_t>(cy + dy + y));
        _setpixel(static_cast<std::int16_t>(cx + dx + x), static_cast<std::int16_t>(cy - y));
        _setpixel(static_cast<std::int16_t>(cx - x), static_cast<std::int16_t>(cy - y));
    };
    // A box one or two pixels thin becomes straight lines; with b = 0 the loops below would draw
    // only the centre.
    if (a == 0 || b == 0) {
        for (long x = 0; x <= a; ++x) quatre(x, 0);
        for (long y = 0; y <= b; ++y) quatre(0, y);
        return;
    }
    const long a2 = a * a, b2 = b * b;
    long x = 0, y = b;
    // Region 1: the slope is gentler than -1, step x each time.
    long d1 = 4 * b2 - 4 * a2 * b + a2;  // 4 x (b^2 - a^2 b + a^2 / 4)
    while (b2 * x < a2 * y) {
        quatre(x, y);
        // Negative means the midpoint between the two candidate pixels is inside the ellipse, so y
        // stays. Both updates use x and y before they move. With a = b = 2, d1 goes -12, 36,
        // giving (0, 2) and (1, 2), then region 2 adds (2, 1) and (2, 0).
        if (d1 < 0) {
            d1 += 4 * b2 * (2 * x + 3);
        } else {
            d1 += 4 * b2 * (2 * x + 3) - 8 * a2 * (y - 1);
            --y;
        }
        ++x;
    }
    // Region 2: steeper, step y each time. d2 is 4 x the decision value at
    // (x + 1/2, y - 1).
    long d2 = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        quatre(x, y);
        // Positive means the midpoint is outside, so x stays; otherwise x moves out as y drops.
        if (d2 > 0) {
            d2 += 4 * a2 * (-2 * y + 3);
        } else {
            d2 += 8 * b2 * (x + 1) + 4 * a2 * (-2 * y + 3);
            ++x;
        }
        --y;
    }
}

// The poll count is stored with the key so a replay can queue it before the same poll.
void empiler_touche(int c) {
    clavier.push_back(c);
    touches_en_attente = clavier.size();
    if (garder_touches) touches_recues.push_back({nombre_polls, c});
}

void signaler_echeance() {
    // The handler of a signal brings the deadline forward to end the run here.
    if (signal_recu != 0) interrompre_course();
    // _kbhit calls this before counting its poll, so a key queued here is seen by that very poll.
    // Until echeance_poll is moved on, every later poll comes back here.
    affichage->echeance(nombre_polls);
}

void (*finir_en_gardant)(int statut) = nullptr;

// The shell's convention for a death by signal: SIGINT, 2, gives status 130.
void interrompre_course() { throw CourseInterrompue{128 + signal_recu}; }

int _getch() {
    if (clavier.empty()) {
        attente_touche = true;
        // The display must queue a key or throw: front() on an empty queue is undefined.
        affichage->attendre_touche();
        attente_touche = false;
    }
    const int c = clavier.front();
    clavier.pop_front();
    touches_en_attente = clavier.size();
    return c;
}

int rand() {
    etat_alea = etat_alea * 214013u + 2531011u;
    return static_cast<int>((etat_alea >> 16) & ALEA_MAX);
}

void srand(unsigned int graine) {
    etat_alea = graine;
    // Kept apart because each draw overwrites etat_alea.
    derniere_graine = graine;
}

void _ftime(timeb* t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    t->time = ms / 1000;
    // Only the milliseconds can be imposed; the seconds stay those of the real clock.
    t->millitm = millitm_impose ? *millitm_impose : static_cast<unsigned short>(ms % 1000);
    t->timezone = 0;
    t->dstflag = 0;
}

// The message is written as it stands: a percent sign is not a format.
void printf(const char* message) {
    const std::string utf8 = cp437_vers_utf8(message);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

void exit(int statut) { throw FinProgramme{statut}; }

void* _fmalloc(std::size_t taille) {
    // Counted before the test, so 1 fails the first request and 0 matches none; later requests
    // succeed again.
    ++requetes_allocation;
    if (requetes_allocation == echec_allocation) return nullptr;
    return std::malloc(taille);
}

void _ffree(void* p) { std::free(p); }

void _fmemset(void* p, int valeur, std::size_t taille) { std::memset(p, valeur, taille); }

std::vector<int> clavier_en_attente() { return {clavier.begin(), clavier.end()}; }

// Bypasses empiler_touche so that touches_recues gains no entry, which means the count must be
// refreshed here.
void remplacer_clavier(const std::vector<int>& touches) {
    clavier.assign(touches.begin(), touches.end());
    touches_en_attente = clavier.size();
}

void reinitialiser_plateforme() {
    remettre_globales(GLOBALES_PLATEFORME);
    // The text screen of a reset is blank, as a switch of mode leaves it.
    vider_texte();
}

}  // namespace fm
