/*
 * Holds the wording of the colony's legend and turns it into the tab-separated lines that the page
 * lays out. The texts sit in constant tables that other code can also read directly; texte_legende
 * walks them in a fixed order: paragraphs, world colours, ant states, overlays, then the
 * parameters its caller hands in. Colour codes become #rrggbb through the palette on the way.
 * Fields are written as they are, so a tab or a newline inside a text would split it into extra
 * fields or lines.
 */
#include "display/commun/legende.hpp"

#include <initializer_list>
#include <iterator>

#include "display/commun/calque.hpp"
#include "platform/couleurs.hpp"
#include "platform/palette.hpp"

namespace fm {

const CouleurLegende COULEURS_MONDE[5] = {
    {MUR, "wall", "an obstacle: an ant that meets it follows it, to the right or to the left"},
    {NOURRITURE, "food", "eaten where it lies by the ant that steps on it; smelt from afar"},
    {NID, "nest", "the ring round the nest; an ant is home when it steps on its centre pixel"},
    {FOURMI, "ant", "one pixel each; two ants never share a pixel"},
    {SOL, "ground", "where an ant may walk; nothing to smell"},
};

// There is no default case, so a compiler can warn when a new EtatFourmi has no sentence; the
// empty string after the switch answers a value outside the enumerators.
const char* sens_etat(EtatFourmi e) {
    switch (e) {
    case EtatFourmi::au_nid: return "in the nest, waiting to set out or resting after a trip";
    case EtatFourmi::perdue: return "out so long (lost_after steps) that it wanders at random until it finds the nest";
    case EtatFourmi::mur: return "following a wall round an obstacle";
    case EtatFourmi::memoire: return "heading for a place where it, or an ant it met, smelt food";
    case EtatFourmi::cherche: return "out, heading for a place drawn at random round the nest";
    }
    return "";
}

// Neighbouring literals join into one paragraph and a comma ends it. Dropping such a comma would
// merge two paragraphs without an error.
const char* const TEXTE_COLONIE[] = {
    "The screen is the world: each ant knows only the colours of the pixels round it. Ants leave the nest in "
    "the middle one after another, each toward a place drawn at random, and step by step they vote for a "
    "direction: the pull of where they go, the pull of home as their trip grows long, the smell of food near "
    "them, the walls in their way.",
    "An ant that steps on food eats it (the pixel becomes ground) and its trip counts as longer, so that it "
    "turns home sooner. An ant that smelt food remembers the place with the strength of the smell; when two "
    "ants touch, the one with the weaker memory takes the other's place and heads there too, so news of food "
    "spreads from ant to ant. A memory fades a little each time the ant comes home and each time it is told, "
    "and once it has faded the ant draws a random place again.",
    "Nothing is carried to the nest and nothing is left on the ground: the colony's only trail is in its "
    "memories. Every run is exact to the last rounding and random draw, so a seed, a number of ants and the "
    "keys typed give the same run, pixel for pixel, on every machine.",
};
// Counted here because the header declares the array without its size, where std::size cannot
// work.
const std::size_t NOMBRE_PARAGRAPHES = std::size(TEXTE_COLONIE);

const Calque CALQUES[3] = {
    {"Ctrl+D", "destinations", "a line from each ant out to where it heads: dark grey for a random place, "
                               "then blue, light blue and light cyan as its memory of food grows"},
    {"Ctrl+H", "heat map", "where the ants walked over the last 1000 cycles, by squares of 4 x 4 pixels: "
                           "blue, magenta, light red, yellow as the visits grow"},
    {"Ctrl+T", "tracks", "where each ant was over the last 100 cycles, the last 25 in light grey"},
};

namespace {

// A colour of the palette as the page's style writes it.
std::string hexa(std::uint8_t code) {
    static const char chiffres[] = "0123456789abcdef";
    std::string h = "#";
    // Two hex digits for each component: 170 gives 170 >> 4 = 10 and 170 & 15 = 10, thus "aa".
    for (const unsigned char v : palette_rgb[code & 15]) {
        h += chiffres[v >> 4];
        h += chiffres[v & 15];
    }
    return h;
}

}  // namespace

std::string texte_legende(const std::vector<ParametreLegende>& table_parametres) {
    std::string t;
    // The views need to last only for the call: the strings that hexa returns live until the end
    // of the full expression, after their text is copied into t.
    auto ligne = [&t](std::initializer_list<std::string_view> champs) {
        bool premier = true;
        for (std::string_view c : champs) {
            if (!premier) t += '\t';
            premier = false;
            t += c;
        }
        t += '\n';
    };
    for (const char* p : TEXTE_COLONIE) ligne({"p", p});
    for (const CouleurLegende& c : COULEURS_MONDE) ligne({"monde", hexa(c.code), c.nom, c.sens});
    for (const EtatFourmi e : {EtatFourmi::au_nid, EtatFourmi::cherche, EtatFourmi::memoire, EtatFourmi::mur,
                               EtatFourmi::perdue})
        ligne({"etat", hexa(couleur_etat(e)), mot_etat(e), sens_etat(e)});
    for (const Calque& c : CALQUES) ligne({"calque", c.touche, c.nom, c.sens});
    for (const ParametreLegende& p : table_parametres) ligne({"parametre", p.nom, p.defaut, p.bornes, p.sens});
    return t;
}

}  // namespace fm
