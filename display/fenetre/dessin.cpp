#include "display/fenetre/dessin.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "display/fenetre/police.hpp"
#include "platform/palette.hpp"

namespace fm {

namespace {

// The PC's text cursor is drawn in scan lines 13 and 14 of its cell.
constexpr int CURSEUR_HAUT = 13;
constexpr int CURSEUR_BAS = 14;

// Row `y` of surface `s`, as 32-bit pixels.
Uint32* ligne_de(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The `n` pixels of row `y` from column `x`, copied to the `e` - 1 rows below:
// a screen pixel is an e x e square.
void repeter_ligne(SDL_Surface* s, int y, int x, int n, int e) {
    for (int k = 1; k < e; ++k)
        std::memcpy(ligne_de(s, y + k) + x, ligne_de(s, y) + x, static_cast<std::size_t>(n) * 4);
}

}  // namespace

void Dessin::liberer() {
    if (tampon_ != nullptr) SDL_FreeSurface(tampon_);
    tampon_ = nullptr;
}

void Dessin::presenter(bool curseur) {
    SDL_Surface* s = SDL_GetWindowSurface(fenetre_);
    if (s == nullptr || mode_video == 0) return;
    if (s != surface_) {
        surface_ = s;
        a_redessiner_ = true;
        if (tampon_ != nullptr) SDL_FreeSurface(tampon_);
        tampon_ = nullptr;
        if (s->format->BytesPerPixel != 4) {
            tampon_ = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_XRGB8888);
            if (tampon_ == nullptr) {
                surface_ = nullptr;
                return;
            }
        }
        const SDL_PixelFormat* f = (tampon_ != nullptr ? tampon_ : s)->format;
        for (int i = 0; i < 16; ++i)
            couleurs_[i] = SDL_MapRGB(f, palette_rgb[i][0], palette_rgb[i][1], palette_rgb[i][2]);
    }
    SDL_Surface* cible = tampon_ != nullptr ? tampon_ : s;
    if (SDL_MUSTLOCK(cible) && SDL_LockSurface(cible) != 0) return;
    zones_.clear();
    const bool tout = a_redessiner_;
    a_redessiner_ = false;
    if (tout) SDL_FillRect(cible, nullptr, couleurs_[0]);
    if (mode_video == MODE_GRAPHIQUE) dessiner_raster(cible, tout);
    else dessiner_texte(cible, tout, curseur);
    if (SDL_MUSTLOCK(cible)) SDL_UnlockSurface(cible);
    if (tout) {
        zones_.clear();
        zones_.push_back({0, 0, s->w, s->h});
    }
    if (zones_.empty()) return;
    if (tampon_ != nullptr) {
        for (SDL_Rect z : zones_) SDL_BlitSurface(tampon_, &z, s, &z);
    }
    SDL_UpdateWindowSurfaceRects(fenetre_, zones_.data(), static_cast<int>(zones_.size()));
}

void Dessin::dessiner_raster(SDL_Surface* cible, bool tout) {
    const int e = echelle_;
    // Only the screen pixels that fit: while the window is resized the
    // surface can be smaller for a moment; it is then drawn whole again.
    const int lignes = std::min(HAUTEUR, cible->h / e);
    const int colonnes = std::min(LARGEUR, cible->w / e);
    if (lignes < HAUTEUR || colonnes < LARGEUR) a_redessiner_ = true;
    if (lignes <= 0 || colonnes <= 0) return;
    // Changed rows that follow each other make one zone to send.
    int haut = -1, bas = 0, gauche = 0, droite = 0;
    auto clore = [&] {
        if (haut >= 0)
            zones_.push_back({gauche * e, haut * e, (droite - gauche + 1) * e, (bas - haut + 1) * e});
        haut = -1;
    };
    for (int y = 0; y < lignes; ++y) {
        const std::uint8_t* source = raster[y];
        std::uint8_t* vu = raster_montre_[y];
        int x0 = 0, x1 = colonnes - 1;
        if (tout) {
            std::memcpy(vu, source, static_cast<std::size_t>(colonnes));
            Uint32* p = ligne_de(cible, y * e);
            for (int x = 0; x < colonnes; ++x) {
                const Uint32 c = couleurs_[source[x] & 15];
                for (int k = 0; k < e; ++k) *p++ = c;
            }
            repeter_ligne(cible, y * e, 0, colonnes * e, e);
        } else {
            // Ants change a pixel here and there along a row: the row is
            // compared eight pixels at a time, and only the pixels that
            // changed are drawn again.
            if (std::memcmp(source, vu, static_cast<std::size_t>(colonnes)) == 0) {
                clore();
                continue;
            }
            x0 = colonnes;
            x1 = -1;
            auto changer = [&](int x) {
                vu[x] = source[x];
                const Uint32 c = couleurs_[source[x] & 15];
                for (int k = 0; k < e; ++k) {
                    Uint32* p = ligne_de(cible, y * e + k) + x * e;
                    for (int i = 0; i < e; ++i) p[i] = c;
                }
                x0 = std::min(x0, x);
                x1 = x;
            };
            int x = 0;
            for (; x + 8 <= colonnes; x += 8) {
                std::uint64_t a, b;
                std::memcpy(&a, source + x, 8);
                std::memcpy(&b, vu + x, 8);
                if (a == b) continue;
                for (int i = x; i < x + 8; ++i)
                    if (source[i] != vu[i]) changer(i);
            }
            for (; x < colonnes; ++x)
                if (source[x] != vu[x]) changer(x);
        }
        if (haut < 0) {
            haut = y;
            gauche = x0;
            droite = x1;
        } else {
            gauche = std::min(gauche, x0);
            droite = std::max(droite, x1);
        }
        bas = y;
    }
    clore();
}

void Dessin::dessiner_texte(SDL_Surface* cible, bool tout, bool avec_curseur) {
    const int e = echelle_;
    const int lignes = std::min(LIGNES_TEXTE, cible->h / (16 * e));
    const int colonnes = std::min(COLONNES_TEXTE, cible->w / (8 * e));
    if (lignes < LIGNES_TEXTE || colonnes < COLONNES_TEXTE) a_redessiner_ = true;
    const int cl = avec_curseur ? ligne_texte - 1 : -1;
    const int cc = avec_curseur ? colonne_texte - 1 : -1;
    for (int l = 0; l < lignes; ++l) {
        int c0 = -1, c1 = -1;
        for (int c = 0; c < colonnes; ++c) {
            const Cellule& cellule = texte[l][c];
            Cellule& vue = texte_montre_[l][c];
            const bool curseur = l == cl && c == cc;
            const bool avait_curseur = l == curseur_ligne_ && c == curseur_colonne_;
            if (!tout && cellule.car == vue.car && cellule.couleur == vue.couleur &&
                cellule.fond == vue.fond && curseur == avait_curseur)
                continue;
            vue = cellule;
            dessiner_cellule(cible, l, c, curseur);
            if (c0 < 0) c0 = c;
            c1 = c;
        }
        if (c0 >= 0) zones_.push_back({c0 * 8 * e, l * 16 * e, (c1 - c0 + 1) * 8 * e, 16 * e});
    }
    curseur_ligne_ = cl;
    curseur_colonne_ = cc;
}

void Dessin::dessiner_cellule(SDL_Surface* cible, int ligne, int colonne, bool curseur) {
    const int e = echelle_;
    const Cellule& cellule = texte[ligne][colonne];
    const unsigned char* glyphe = police_cp437[cellule.car];
    const Uint32 encre = couleurs_[cellule.couleur & 15];
    const Uint32 fond = couleurs_[cellule.fond & 15];
    const int x = colonne * 8 * e;
    for (int r = 0; r < 16; ++r) {
        unsigned bits = glyphe[r];
        // The cursor takes the colour of the character under it.
        if (curseur && r >= CURSEUR_HAUT && r <= CURSEUR_BAS) bits = 0xFF;
        const int y = (ligne * 16 + r) * e;
        Uint32* p = ligne_de(cible, y) + x;
        for (int b = 0; b < 8; ++b) {
            const Uint32 c = (bits & (0x80u >> b)) != 0 ? encre : fond;
            for (int k = 0; k < e; ++k) *p++ = c;
        }
        repeter_ligne(cible, y, x, 8 * e, e);
    }
}

}  // namespace fm
