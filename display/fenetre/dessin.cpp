#include "display/fenetre/dessin.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstring>

#include "display/commun/calque.hpp"
#include "display/commun/police.hpp"
#include "platform/palette.hpp"

namespace fm {

namespace {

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

void Dessin::image(const std::uint8_t* codes, int largeur) {
    image_ = codes;
    largeur = std::max(largeur, LARGEUR);
    if (largeur == largeur_image_) return;
    largeur_image_ = largeur;
    image_montree_.assign(static_cast<std::size_t>(HAUTEUR) * static_cast<std::size_t>(largeur), 0);
    a_redessiner_ = true;
}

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
    // Laid out again when the window's size or the picture's width changed.
    const Disposition d = disposer(s->w, s->h, largeur_image_ - LARGEUR);
    if (d != disposition_) {
        disposition_ = d;
        echelle_ = d.echelle;
        a_redessiner_ = true;
    }
    SDL_Surface* cible = tampon_ != nullptr ? tampon_ : s;
    if (SDL_MUSTLOCK(cible) && SDL_LockSurface(cible) != 0) return;
    zones_.clear();
    const bool tout = a_redessiner_;
    a_redessiner_ = false;
    if (tout) SDL_FillRect(cible, nullptr, couleurs_[0]);
    if (mode_video == MODE_GRAPHIQUE) {
        dessiner_raster(cible, tout);
        if (marque_) dessiner_marque(cible);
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
    const int ox = disposition_.x, oy = disposition_.y;
    // Only the screen pixels that fit: a window smaller than the picture
    // shows its top left part. Without a picture of its own, the raster.
    const int largeur = image_ != nullptr ? largeur_image_ : LARGEUR;
    const int lignes = std::min(HAUTEUR, (cible->h - oy) / e);
    const int colonnes = std::min(largeur, (cible->w - ox) / e);
    if (lignes <= 0 || colonnes <= 0) return;
    // Changed rows that follow each other make one zone to send.
    int haut = -1, bas = 0, gauche = 0, droite = 0;
    auto clore = [&] {
        if (haut >= 0)
            zones_.push_back({ox + gauche * e, oy + haut * e, (droite - gauche + 1) * e, (bas - haut + 1) * e});
        haut = -1;
    };
    for (int y = 0; y < lignes; ++y) {
        const std::uint8_t* source = image_ != nullptr ? image_ + static_cast<std::ptrdiff_t>(y) * largeur : raster[y];
        std::uint8_t* vu = image_montree_.data() + static_cast<std::ptrdiff_t>(y) * largeur_image_;
        int x0 = 0, x1 = colonnes - 1;
        if (tout) {
            std::memcpy(vu, source, static_cast<std::size_t>(colonnes));
            Uint32* p = ligne_de(cible, oy + y * e) + ox;
            for (int x = 0; x < colonnes; ++x) {
                const Uint32 c = couleurs_[source[x] & 15];
                for (int k = 0; k < e; ++k) *p++ = c;
            }
            repeter_ligne(cible, oy + y * e, ox, colonnes * e, e);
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
                    Uint32* p = ligne_de(cible, oy + y * e + k) + ox + x * e;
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
    const int ox = disposition_.x, oy = disposition_.y + MARGE_TEXTE * e;
    const int lignes = std::min(LIGNES_TEXTE, (cible->h - oy) / (16 * e));
    const int colonnes = std::min(COLONNES_TEXTE, (cible->w - ox) / (8 * e));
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
            dessiner_cellule(cible, ox + c * 8 * e, oy + l * 16 * e, cellule, curseur);
            if (c0 < 0) c0 = c;
            c1 = c;
        }
        if (c0 >= 0) zones_.push_back({ox + c0 * 8 * e, oy + l * 16 * e, (c1 - c0 + 1) * 8 * e, 16 * e});
    }
    curseur_ligne_ = cl;
    curseur_colonne_ = cc;
}

// The cell whose top left corner is at (x, y) in window pixels.
void Dessin::dessiner_cellule(SDL_Surface* cible, int x, int y0, const Cellule& cellule, bool curseur) {
    const int e = echelle_;
    const Uint32 encre = couleurs_[cellule.couleur & 15];
    const Uint32 fond = couleurs_[cellule.fond & 15];
    for (int r = 0; r < 16; ++r) {
        const unsigned bits = rangee_cellule(cellule.car, r, curseur);
        const int y = y0 + r * e;
        Uint32* p = ligne_de(cible, y) + x;
        for (int b = 0; b < 8; ++b) {
            const Uint32 c = (bits & (0x80u >> b)) != 0 ? encre : fond;
            for (int k = 0; k < e; ++k) *p++ = c;
        }
        repeter_ligne(cible, y, x, 8 * e, e);
    }
}

// ------------------------------------------------------- over the picture

SDL_Rect Dessin::rect_marque() const {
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
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(largeur_image_) +
                                      static_cast<std::size_t>(x);
                image_montree_[i] = static_cast<std::uint8_t>(~(image_ != nullptr ? image_[i] : raster[y][x]));
            }
    }
    marque_ = point;
}

void Dessin::dessiner_marque(SDL_Surface* cible) {
    const int e = echelle_;
    const SDL_Rect r = rect_marque();
    const Uint32 c = couleurs_[COULEUR_MARQUE];
    const int lignes = (cible->h - disposition_.y) / e, colonnes = (cible->w - disposition_.x) / e;
    for (int y = r.y; y < r.y + r.h && y < lignes; ++y)
        for (int x = r.x; x < r.x + r.w && x < colonnes; ++x) {
            if (std::abs(x - marque_->first) != RAYON_MARQUE && std::abs(y - marque_->second) != RAYON_MARQUE)
                continue;
            for (int k = 0; k < e; ++k) {
                Uint32* p = ligne_de(cible, disposition_.y + y * e + k) + disposition_.x + x * e;
                for (int i = 0; i < e; ++i) p[i] = c;
            }
        }
    ajouter_zone({disposition_.x + r.x * e, disposition_.y + r.y * e, r.w * e, r.h * e});
}

void Dessin::calque(const Cellules* cellules) {
    if (cellules == calque_) return;
    // Hidden or replaced: the picture beneath is drawn whole again.
    if (calque_ != nullptr) a_redessiner_ = true;
    calque_ = cellules;
    calque_a_dessiner_ = cellules != nullptr;
}

SDL_Rect Dessin::rect_calque() const {
    const int e = echelle_;
    const int lignes = static_cast<int>(calque_->size());
    const int colonnes = lignes > 0 ? static_cast<int>((*calque_)[0].size()) : 0;
    const int l = colonnes * 8 * e, h = lignes * 16 * e;
    return {disposition_.x + (LARGEUR * e - l) / 2, disposition_.y + (HAUTEUR * e - h) / 2, l, h};
}

void Dessin::dessiner_calque(SDL_Surface* cible) {
    calque_a_dessiner_ = false;
    const int e = echelle_;
    const SDL_Rect r = rect_calque();
    for (std::size_t l = 0; l < calque_->size(); ++l) {
        const int y = r.y + static_cast<int>(l) * 16 * e;
        if (y + 16 * e > cible->h) break;
        const std::vector<Cellule>& rangee = (*calque_)[l];
        for (std::size_t c = 0; c < rangee.size(); ++c) {
            const int x = r.x + static_cast<int>(c) * 8 * e;
            if (x + 8 * e > cible->w) break;
            dessiner_cellule(cible, x, y, rangee[c], false);
        }
    }
    ajouter_zone(r);
}

void Dessin::ajouter_zone(const SDL_Rect& z) {
    SDL_Rect tout{0, 0, surface_ != nullptr ? surface_->w : 0, surface_ != nullptr ? surface_->h : 0};
    SDL_Rect dedans;
    if (SDL_IntersectRect(&z, &tout, &dedans)) zones_.push_back(dedans);
}

}  // namespace fm
