#include "display/fenetre/dessin.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstddef>
#include <cstring>

#include "display/commun/calque.hpp"
#include "display/commun/disposition.hpp"
#include "display/commun/police.hpp"
#include "platform/palette.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fm {

namespace {

// Row `y` of surface `s`, as 32-bit pixels.
Uint32* ligne_de(SDL_Surface* s, int y) {
    // The pitch counts bytes and may exceed the width of the pixels, so the step is made on a byte
    // pointer before the cast.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// The `n` pixels of row `y` from column `x`, copied to the `e` - 1 rows below:
// a screen pixel is an e x e square.
void repeter_ligne(SDL_Surface* s, int y, int x, int n, int e) {
    for (int k = 1; k < e; ++k)
        std::memcpy(ligne_de(s, y + k) + x, ligne_de(s, y) + x, static_cast<std::size_t>(n) * 4);
}

// A changed pixel of the window's image, stored past the caches where the
// machine can: the X server reads the image between two pictures, so a line
// of it written in the cache would first come back from another core's.
// Ordered before the image is sent by fin_pixels().
inline void poser_pixel_image(Uint32* p, Uint32 couleur) {
#if defined(__SSE2__)
    _mm_stream_si32(reinterpret_cast<int*>(p), static_cast<int>(couleur));
#else
    *p = couleur;
#endif
}

inline void fin_pixels() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// The zones are held by reference: the layers of one picture all add to the same list.
struct Cible {
    SDL_Surface* s;
    const Uint32* couleurs;
    std::vector<SDL_Rect>& zones;
};

// A picture `largeur` x `hauteur` codes, row y given by `source(y)`, drawn at
// scale `e` from window pixel (ox, oy): only its whole pixels within the
// surface and left of window x `limite`, and, unless `tout`, only those that
// differ from `montree` (what is shown, brought up to date). Changed rows
// that follow each other make one zone to send.
template <class Source>
void dessiner_couche(const Cible& c, bool tout, int largeur, int hauteur, Source source, std::uint8_t* montree,
                     int e, int ox, int oy, int limite, int premiere = 0) {
    SDL_Surface* s = c.s;
    const int lignes = std::min(hauteur, (s->h - oy) / e);
    const int colonnes = std::min(largeur, (std::min(s->w, limite) - ox) / e);
    if (lignes <= 0 || colonnes <= 0) return;
    int haut = -1, bas = 0, gauche = 0, droite = 0;
    auto clore = [&] {
        if (haut >= 0)
            c.zones.push_back({ox + gauche * e, oy + haut * e, (droite - gauche + 1) * e, (bas - haut + 1) * e});
        haut = -1;
    };
    for (int y = premiere; y < lignes; ++y) {
        const std::uint8_t* src = source(y);
        std::uint8_t* vu = montree + static_cast<std::ptrdiff_t>(y) * largeur;
        int x0 = 0, x1 = colonnes - 1;
        if (tout) {
            std::memcpy(vu, src, static_cast<std::size_t>(colonnes));
            Uint32* p = ligne_de(s, oy + y * e) + ox;
            for (int x = 0; x < colonnes; ++x) {
                const Uint32 couleur = c.couleurs[src[x] & 15];
                for (int k = 0; k < e; ++k) *p++ = couleur;
            }
            repeter_ligne(s, oy + y * e, ox, colonnes * e, e);
        } else {
            // Ants change a pixel here and there along a row, the lines to
            // the destinations many: the row is compared eight pixels at a
            // time, and only the pixels that changed (the bytes that differ)
            // are drawn again.
            if (std::memcmp(src, vu, static_cast<std::size_t>(colonnes)) == 0) {
                clore();
                continue;
            }
            x0 = colonnes;
            x1 = -1;
            Uint32* const carre = ligne_de(s, oy + y * e) + ox;
            const std::ptrdiff_t pas = s->pitch / 4;
            auto changer = [&](int x) {
                vu[x] = src[x];
                const Uint32 couleur = c.couleurs[src[x] & 15];
                Uint32* p = carre + x * e;
                for (int k = 0; k < e; ++k, p += pas)
                    for (int i = 0; i < e; ++i) poser_pixel_image(p + i, couleur);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            };
            int x = 0;
            for (; x + 8 <= colonnes; x += 8) {
                std::uint64_t a, b;
                std::memcpy(&a, src + x, 8);
                std::memcpy(&b, vu + x, 8);
                // In memory order, whatever the machine's byte order.
                for (std::uint64_t d = a ^ b; d != 0;) {
                    const int octet = std::countr_zero(d) / 8;
                    d &= ~(std::uint64_t{0xFF} << (8 * octet));
                    changer(x + (std::endian::native == std::endian::little ? octet : 7 - octet));
                }
            }
            for (; x < colonnes; ++x)
                if (src[x] != vu[x]) changer(x);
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

}  // namespace

void Dessin::image(const std::uint8_t* image_monde, const std::uint8_t* bande, int y_bande, const std::uint8_t* panneau) {
    monde_ = image_monde;
    bande_ = bande;
    y_bande_ = bande != nullptr ? std::clamp(y_bande, 0, HAUTEUR) : HAUTEUR;
    image_panneau_ = panneau;
}

void Dessin::montrer_panneau(bool oui) {
    if (oui == panneau_) return;
    panneau_ = oui;
    a_redessiner_ = true;
}

// Only the buffer is freed: the window's own surface belongs to SDL and goes with the window.
void Dessin::liberer() {
    if (tampon_ != nullptr) SDL_FreeSurface(tampon_);
    tampon_ = nullptr;
}

const std::uint8_t* Dessin::ligne_monde(int y) const {
    if (y >= y_bande_) return bande_ + static_cast<std::ptrdiff_t>(y - y_bande_) * LARGEUR;
    return monde_ != nullptr ? monde_ + static_cast<std::ptrdiff_t>(y) * LARGEUR : raster[y];
}

// A panel laid over the world cuts it at the panel's left edge; in the other layouts the world
// runs to its own right edge.
int Dessin::limite_monde() const {
    return agencement_.place == PlacePanneau::dessus ? agencement_.xp : agencement_.x + LARGEUR * agencement_.echelle;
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
    // Laid out again when the window's size or the panel changed.
    const Agencement a = agencer(s->w, s->h, panneau_);
    if (a != agencement_) {
        agencement_ = a;
        a_redessiner_ = true;
    }
    SDL_Surface* cible = tampon_ != nullptr ? tampon_ : s;
    if (SDL_MUSTLOCK(cible) && SDL_LockSurface(cible) != 0) return;
    zones_.clear();
    const bool tout = a_redessiner_;
    a_redessiner_ = false;
    if (tout) SDL_FillRect(cible, nullptr, couleurs_[0]);
    if (mode_video == MODE_GRAPHIQUE) {
        dessiner_monde(cible, tout);
        if (marque_) dessiner_marque(cible);
        if (panneau_ && image_panneau_ != nullptr) dessiner_panneau(cible, tout);
    } else {
        dessiner_texte(cible, tout, curseur);
    }
    if (calque_ != nullptr) {
        // Over whatever the picture changed beneath it.
        const SDL_Rect c = rect_calque();
        for (const SDL_Rect& z : zones_)
            if (SDL_HasIntersection(&z, &c)) calque_a_dessiner_ = true;
        if (calque_a_dessiner_ || tout) dessiner_calque(cible);
    }
    fin_pixels();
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

void Dessin::dessiner_monde(SDL_Surface* cible, bool tout) {
    const Agencement& a = agencement_;
    const Cible c{cible, couleurs_, zones_};
    auto ligne = [this](int y) { return ligne_monde(y); };
    // The panel over the world covers it down to the strip, never the strip.
    dessiner_couche(c, tout, LARGEUR, y_bande_, ligne, monde_montre_.data(), a.echelle, a.x, a.y, limite_monde());
    // Second pass, from the strip's first row, with the world's full width as its limit. With no
    // strip it starts at HAUTEUR and draws nothing.
    dessiner_couche(c, tout, LARGEUR, HAUTEUR, ligne, monde_montre_.data(), a.echelle, a.x, a.y,
                    a.x + LARGEUR * a.echelle, y_bande_);
}

void Dessin::dessiner_panneau(SDL_Surface* cible, bool tout) {
    const Agencement& a = agencement_;
    const std::uint8_t* image = image_panneau_;
    // Only the panel rows that end above the strip: with a.y and yp at 0, both scales 2 and a
    // strip from row 450, 900 / 2 gives 450 rows.
    const int lignes = a.place == PlacePanneau::dessus && bande_ != nullptr
                           ? std::clamp((a.y + y_bande_ * a.echelle - a.yp) / a.echelle_panneau, 0, HAUTEUR)
                           : HAUTEUR;
    dessiner_couche(Cible{cible, couleurs_, zones_}, tout, LARGEUR_PANNEAU, lignes,
                    [image](int y) { return image + static_cast<std::ptrdiff_t>(y) * LARGEUR_PANNEAU; },
                    panneau_montre_.data(), a.echelle_panneau, a.xp, a.yp, cible->w);
}

void Dessin::dessiner_texte(SDL_Surface* cible, bool tout, bool avec_curseur) {
    const int e = agencement_.echelle;
    const int ox = agencement_.x, oy = agencement_.y + MARGE_TEXTE * e;
    const int lignes = std::min(LIGNES_TEXTE, (cible->h - oy) / (HAUTEUR_CELLULE * e));
    const int colonnes = std::min(COLONNES_TEXTE, (cible->w - ox) / (LARGEUR_CELLULE * e));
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
            dessiner_cellule(cible, ox + c * LARGEUR_CELLULE * e, oy + l * HAUTEUR_CELLULE * e, cellule, curseur);
            if (c0 < 0) c0 = c;
            c1 = c;
        }
        if (c0 >= 0)
            zones_.push_back({ox + c0 * LARGEUR_CELLULE * e, oy + l * HAUTEUR_CELLULE * e,
                              (c1 - c0 + 1) * LARGEUR_CELLULE * e, HAUTEUR_CELLULE * e});
    }
    curseur_ligne_ = cl;
    curseur_colonne_ = cc;
    // Under the text screen, outside it (which stays the colony's own), what
    // its question asks, in English.
    if (tout) {
        const int y = oy + (LIGNES_TEXTE * HAUTEUR_CELLULE + (MARGE_TEXTE - HAUTEUR_CELLULE) / 2) * e;
        const int x0 = ox + (COLONNES_TEXTE - static_cast<int>(LIGNE_SOUS_SAISIE.size())) / 2 * LARGEUR_CELLULE * e;
        if (y + HAUTEUR_CELLULE * e <= cible->h)
            for (std::size_t i = 0; i < LIGNE_SOUS_SAISIE.size(); ++i) {
                const int x = x0 + static_cast<int>(i) * LARGEUR_CELLULE * e;
                if (x + LARGEUR_CELLULE * e > cible->w) break;
                dessiner_cellule(cible, x, y, Cellule{static_cast<unsigned char>(LIGNE_SOUS_SAISIE[i]), 8, 0}, false);
            }
    }
}

// The cell whose top left corner is at (x, y) in window pixels.
void Dessin::dessiner_cellule(SDL_Surface* cible, int x, int y0, const Cellule& cellule, bool curseur) {
    const int e = agencement_.echelle;
    const Uint32 encre = couleurs_[cellule.couleur & 15];
    const Uint32 fond = couleurs_[cellule.fond & 15];
    for (int r = 0; r < HAUTEUR_CELLULE; ++r) {
        const unsigned bits = rangee_cellule(cellule.car, r, curseur);
        const int y = y0 + r * e;
        Uint32* p = ligne_de(cible, y) + x;
        for (int b = 0; b < LARGEUR_CELLULE; ++b) {
            const Uint32 c = (bits & (0x80u >> b)) != 0 ? encre : fond;
            for (int k = 0; k < e; ++k) *p++ = c;
        }
        repeter_ligne(cible, y, x, LARGEUR_CELLULE * e, e);
    }
}

// ------------------------------------------------------- over the picture

SDL_Rect Dessin::rect_marque() const {
    // Needs a mark to be set. The square is cut at the world's edges, and both ends are included,
    // hence the + 1 in the sizes.
    const int x0 = std::max(0, marque_->first - RAYON_MARQUE);
    const int y0 = std::max(0, marque_->second - RAYON_MARQUE);
    const int x1 = std::min(LARGEUR - 1, marque_->first + RAYON_MARQUE);
    const int y1 = std::min(HAUTEUR - 1, marque_->second + RAYON_MARQUE);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void Dessin::marquer(std::optional<std::pair<int, int>> point) {
    if (point && (point->first < 0 || point->first >= LARGEUR || point->second < 0 || point->second >= HAUTEUR))
        point.reset();
    if (point == marque_) return;
    if (marque_) {
        // What the mark covered is drawn again from the picture: the one
        // shown is taken to differ there.
        const SDL_Rect r = rect_marque();
        // The complement differs from the source in every bit, 0x07 being kept as 0xF8, so the
        // next comparison finds these pixels changed.
        for (int y = r.y; y < r.y + r.h; ++y) {
            const std::uint8_t* source = ligne_monde(y);
            for (int x = r.x; x < r.x + r.w; ++x)
                monde_montre_[static_cast<std::size_t>(y) * LARGEUR + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>(~source[x]);
        }
    }
    // Set last, because rect_marque above must still see the old point.
    marque_ = point;
}

void Dessin::dessiner_marque(SDL_Surface* cible) {
    const Agencement& a = agencement_;
    const int e = a.echelle;
    const SDL_Rect r = rect_marque();
    const Uint32 c = couleurs_[COULEUR_MARQUE];
    const int lignes = (cible->h - a.y) / e, colonnes = (std::min(cible->w, limite_monde()) - a.x) / e;
    for (int y = r.y; y < r.y + r.h && y < lignes; ++y)
        for (int x = r.x; x < r.x + r.w && x < colonnes; ++x) {
            // Only the outline is drawn. Distances are taken from the ant and not from the cut
            // square, so a side beyond the world's edge is left out, not moved inward.
            if (std::abs(x - marque_->first) != RAYON_MARQUE && std::abs(y - marque_->second) != RAYON_MARQUE)
                continue;
            for (int k = 0; k < e; ++k) {
                Uint32* p = ligne_de(cible, a.y + y * e + k) + a.x + x * e;
                for (int i = 0; i < e; ++i) p[i] = c;
            }
        }
    ajouter_zone({a.x + r.x * e, a.y + r.y * e, r.w * e, r.h * e});
}

void Dessin::calque(const Cellules* cellules, bool en_bas) {
    // Compared by address: the same cells altered in place are not drawn again by this call.
    if (cellules == calque_ && en_bas == calque_en_bas_) return;
    // Hidden or replaced: the picture beneath is drawn whole again.
    if (calque_ != nullptr) a_redessiner_ = true;
    calque_ = cellules;
    calque_en_bas_ = en_bas;
    calque_a_dessiner_ = cellules != nullptr;
}

SDL_Rect Dessin::rect_calque() const {
    const Agencement& a = agencement_;
    const int e = a.echelle;
    const int lignes = static_cast<int>(calque_->size());
    const int colonnes = lignes > 0 ? static_cast<int>((*calque_)[0].size()) : 0;
    const int l = colonnes * LARGEUR_CELLULE * e, h = lignes * HAUTEUR_CELLULE * e;
    // Over the bottom, a cell above the wall.
    const int y = calque_en_bas_ ? a.y + (450 - 8) * e - h : a.y + (HAUTEUR * e - h) / 2;
    return {a.x + (LARGEUR * e - l) / 2, y, l, h};
}

void Dessin::dessiner_calque(SDL_Surface* cible) {
    calque_a_dessiner_ = false;
    const int e = agencement_.echelle;
    const SDL_Rect r = rect_calque();
    for (std::size_t l = 0; l < calque_->size(); ++l) {
        const int y = r.y + static_cast<int>(l) * HAUTEUR_CELLULE * e;
        if (y < 0 || y + HAUTEUR_CELLULE * e > cible->h) continue;
        const std::vector<Cellule>& rangee = (*calque_)[l];
        for (std::size_t c = 0; c < rangee.size(); ++c) {
            const int x = r.x + static_cast<int>(c) * LARGEUR_CELLULE * e;
            if (x < 0) continue;
            if (x + LARGEUR_CELLULE * e > cible->w) break;
            dessiner_cellule(cible, x, y, rangee[c], false);
        }
    }
    ajouter_zone(r);
}

void Dessin::ajouter_zone(const SDL_Rect& z) {
    // The mark and the box can extend beyond the window, and SDL needs rectangles within the
    // surface; one wholly outside adds nothing.
    SDL_Rect tout{0, 0, surface_ != nullptr ? surface_->w : 0, surface_ != nullptr ? surface_->h : 0};
    SDL_Rect dedans;
    if (SDL_IntersectRect(&z, &tout, &dedans)) zones_.push_back(dedans);
}

}  // namespace fm
