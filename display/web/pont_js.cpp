// The page's side of the display, as calls into interface.js (Module.fourmiliere).
#include "display/web/pont_js.hpp"

#include <emscripten.h>

namespace {

// A plain synchronous call: the C++ stack stays in place and the browser gets no turn, unlike the
// EM_ASYNC_JS functions below.
EM_JS(int, js_evenement, (), { return Module.fourmiliere.evenement(); });

// Asyncify unwinds the stack to the browser and rewinds it when the promise
// is kept.
EM_ASYNC_JS(void, js_attendre, (double ms), { await Module.fourmiliere.attendre(ms); });
// No duration is handed over: the C++ code stays suspended until the page settles the promise,
// however long that takes.
EM_ASYNC_JS(void, js_attendre_evenement, (), { await Module.fourmiliere.attendreEvenement(); });
EM_ASYNC_JS(void, js_image, (double ms), { await Module.fourmiliere.image(ms); });

// rgba arrives in JavaScript as a byte offset into the wasm memory, not as an index of 32-bit
// pixels: address 4096 is element 1024 of a Uint32Array laid over the buffer. HEAPU8.buffer is
// read afresh at each call because growing the memory replaces it.
EM_JS(void, js_presenter, (int ecran, const std::uint32_t* rgba, int pas, int colonne, int x, int y, int l, int h), {
    Module.fourmiliere.presenter(ecran, HEAPU8.buffer, rgba, pas, colonne, x, y, l, h);
});

// UTF8ToString builds a JavaScript string at once, so the C++ texts need to live only as long as
// the call. It stops at the first zero byte.
EM_JS(void, js_etat, (const char* complet, const char* sans_cycle), {
    Module.fourmiliere.etat(UTF8ToString(complet), UTF8ToString(sans_cycle));
});

EM_JS(void, js_controles, (int drapeaux, int indice, const char* allure), {
    Module.fourmiliere.controles(drapeaux, indice, UTF8ToString(allure));
});

EM_JS(void, js_lien, (const char* requete, const char* raison), {
    Module.fourmiliere.lien(UTF8ToString(requete), UTF8ToString(raison));
});

EM_JS(void, js_sous_titres, (const char* texte), { Module.fourmiliere.sousTitres(UTF8ToString(texte)); });

EM_JS(void, js_message, (const char* texte), { Module.fourmiliere.message(UTF8ToString(texte)); });

// The content goes as an address and a size, so zero bytes inside it are kept. With octets at 1000
// and taille 24, slice takes bytes 1000 to 1023, and it copies them, so the page may keep them
// after the C++ string is gone.
EM_JS(void, js_telecharger, (const char* nom, const char* type, const char* octets, int taille), {
    Module.fourmiliere.telecharger(UTF8ToString(nom), UTF8ToString(type),
                                   HEAPU8.slice(octets, octets + taille));
});

EM_JS(void, js_chiffres_effacer, (), { Module.fourmiliere.chiffresEffacer(); });
// Cycles cross as double, the JavaScript number type, which holds whole numbers exactly up to
// 2^53.
EM_JS(void, js_chiffres_couper, (double cycle), { Module.fourmiliere.chiffresCouper(cycle); });
EM_JS(void, js_chiffres_ajouter, (const char* lignes, double debut, double fin), {
    Module.fourmiliere.chiffresAjouter(UTF8ToString(lignes), debut, fin);
});
EM_JS(void, js_telecharger_chiffres, (const char* nom, const char* entete, const char* derniere, double fin), {
    Module.fourmiliere.telechargerChiffres(UTF8ToString(nom), UTF8ToString(entete), UTF8ToString(derniere), fin);
});

EM_JS(void, js_phase, (const char* phase, int statut), { Module.fourmiliere.changerPhase(UTF8ToString(phase), statut); });

EM_JS(void, js_a_propos, (const char* texte), { Module.fourmiliere.aPropos(UTF8ToString(texte)); });
EM_JS(void, js_modele, (const char* texte), { Module.fourmiliere.modele(UTF8ToString(texte)); });
EM_JS(void, js_structure_modele, (const char* texte), { Module.fourmiliere.structureModele(UTF8ToString(texte)); });
EM_JS(void, js_etat_modele, (const char* texte), { Module.fourmiliere.etatModele(UTF8ToString(texte)); });
EM_JS(void, js_chiffres, (const char* texte), { Module.fourmiliere.chiffres(UTF8ToString(texte)); });

EM_JS(void, js_adresse_refusee, (const char* erreur), {
    Module.fourmiliere.adresseRefusee(UTF8ToString(erreur));
});

// The bytes of a text, kept on the page's side until they are copied.
EM_JS(int, js_taille_texte, (const char* quoi), { return Module.fourmiliere.preparerTexte(UTF8ToString(quoi)); });
// Writes the whole of textePrepare with no terminator, so destination must have room for the size
// js_taille_texte has just returned.
EM_JS(void, js_copier_texte, (char* destination), { HEAPU8.set(Module.fourmiliere.textePrepare, destination); });

}  // namespace

namespace fm::js {

int evenement() { return js_evenement(); }
// A negative wait, as when a deadline has passed, becomes 0: -3.5 gives 0. The call still goes
// through the await, so the browser gets its turn even then.
void attendre(double ms) { js_attendre(ms > 0 ? ms : 0); }
void attendre_evenement() { js_attendre_evenement(); }
void image(double ms) { js_image(ms > 0 ? ms : 0); }

void presenter(int ecran, const std::uint32_t* rgba, int pas, int colonne, int x, int y, int l, int h) {
    js_presenter(ecran, rgba, pas, colonne, x, y, l, h);
}

void etat(const std::string& complet, const std::string& sans_cycle) { js_etat(complet.c_str(), sans_cycle.c_str()); }

void controles(int drapeaux, int indice_vitesse, const std::string& allure) {
    js_controles(drapeaux, indice_vitesse, allure.c_str());
}

void lien(const std::string& requete, const std::string& raison) { js_lien(requete.c_str(), raison.c_str()); }
void sous_titres(const std::string& texte) { js_sous_titres(texte.c_str()); }
void message(const std::string& texte) { js_message(texte.c_str()); }

void telecharger(const std::string& nom, const std::string& type, const std::string& octets) {
    // data() and size() rather than c_str() alone, since the content may hold zero bytes; the name
    // and the type are ordinary text.
    js_telecharger(nom.c_str(), type.c_str(), octets.data(), static_cast<int>(octets.size()));
}

void chiffres_effacer() { js_chiffres_effacer(); }
void chiffres_couper(std::int64_t cycle) { js_chiffres_couper(static_cast<double>(cycle)); }
void chiffres_ajouter(const std::string& lignes, std::int64_t debut, std::int64_t fin) {
    js_chiffres_ajouter(lignes.c_str(), static_cast<double>(debut), static_cast<double>(fin));
}
void telecharger_chiffres(const std::string& nom, const std::string& entete, const std::string& derniere,
                          std::int64_t fin_cycle) {
    js_telecharger_chiffres(nom.c_str(), entete.c_str(), derniere.c_str(), static_cast<double>(fin_cycle));
}

void phase(const char* phase, int statut) { js_phase(phase, statut); }
void adresse_refusee(const std::string& erreur) { js_adresse_refusee(erreur.c_str()); }
void a_propos(const std::string& texte) { js_a_propos(texte.c_str()); }
void modele(const std::string& texte) { js_modele(texte.c_str()); }
void structure_modele(const std::string& texte) { js_structure_modele(texte.c_str()); }
void etat_modele(const std::string& texte) { js_etat_modele(texte.c_str()); }
void chiffres(const std::string& texte) { js_chiffres(texte.c_str()); }

std::string texte(const char* quoi) {
    // This call must come first: it makes the page prepare the bytes that js_copier_texte then
    // reads.
    const int n = js_taille_texte(quoi);
    // Allocating here may grow the wasm memory; the copy looks HEAPU8 up only afterwards, so it
    // writes through the current view. A size of zero or less gives an empty string.
    std::string t(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) js_copier_texte(t.data());
    return t;
}

}  // namespace fm::js
