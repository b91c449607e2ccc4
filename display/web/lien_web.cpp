#include "display/web/lien_web.hpp"

#include <algorithm>

#include <utility>

#include "platform/script_touches.hpp"

namespace fm {

namespace {

// A key a script can hold.
bool imprimable(int code) { return code >= 0x20 && code <= 0x7E; }

// What an address may carry unencoded.
bool sur(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == ':' || c == '*';
}

}  // namespace

LienCourse::LienCourse(std::vector<ToucheScript> script) : script_(std::move(script)) {
    for (const ToucheScript& t : script_)
        if (!imprimable(static_cast<unsigned char>(t.touche))) complet_ = false;
}

// From the next poll.
void LienCourse::noter(int code, const FaitsCourse& f, int case_attendue) {
    if (!imprimable(code)) {
        complet_ = false;
        return;
    }
    // The polls made: those of the cycles completed, and in step mode that of
    // the slot that waits. The key waits from the next one.
    const std::int64_t n = std::max(f.nombre_fourmis, 1);
    const PositionPoll p = position_poll(poll_position(f.cycle + 1, 1, n) + static_cast<std::uint64_t>(case_attendue), n);
    tapees_.push_back({p.cycle, p.case_fourmi, static_cast<char>(code)});
}

// A key typed on the page reached the queue before the address's keys of
// the same poll, which wait from that poll.
std::vector<ToucheScript> LienCourse::touches(std::int64_t n) const {
    std::vector<ToucheScript> t;
    t.reserve(script_.size() + tapees_.size());
    std::size_t a = 0, b = 0;
    // A slot past the last waits from the next cycle's first poll: written so,
    // the order of the positions is the order of the polls.
    auto poll = [n](ToucheScript x) {
        if (x.case_fourmi > n) x = {x.cycle + 1, 1, x.touche};
        return x;
    };
    auto avant = [](const ToucheScript& x, const ToucheScript& y) {
        return x.cycle < y.cycle || (x.cycle == y.cycle && x.case_fourmi <= y.case_fourmi);
    };
    while (a < script_.size() || b < tapees_.size()) {
        if (b < tapees_.size() && (a == script_.size() || avant(poll(tapees_[b]), poll(script_[a]))))
            t.push_back(poll(tapees_[b++]));
        else
            t.push_back(poll(script_[a++]));
    }
    return t;
}

std::string encoder_adresse(std::string_view valeur) {
    static const char hex[] = "0123456789ABCDEF";
    std::string q;
    q.reserve(valeur.size());
    for (const char c : valeur) {
        if (sur(c)) {
            q += c;
        } else {
            const auto o = static_cast<unsigned char>(c);
            q += '%';
            q += hex[o >> 4];
            q += hex[o & 15];
        }
    }
    return q;
}

std::string requete_course(std::optional<unsigned int> graine, int fourmis, std::int64_t cycles,
                           std::optional<int> vitesse, const std::vector<ToucheScript>& touches,
                           std::string_view parametres_hors_defaut, std::string_view modifications) {
    std::string q;
    auto ajouter = [&q](const char* nom, const std::string& valeur) {
        if (!q.empty()) q += '&';
        q += nom;
        q += '=';
        q += valeur;
    };
    if (graine) ajouter("seed", std::to_string(*graine));
    if (fourmis > 0) ajouter("ants", std::to_string(fourmis));
    // The parameters that differ, NAME=VALUE each (names, digits, on and
    // off: nothing to encode).
    while (!parametres_hors_defaut.empty()) {
        const std::size_t blanc = std::min(parametres_hors_defaut.find(' '), parametres_hors_defaut.size());
        const std::string_view a = parametres_hors_defaut.substr(0, blanc);
        const std::size_t egal = a.find('=');
        if (egal != std::string_view::npos)
            ajouter(std::string(a.substr(0, egal)).c_str(), std::string(a.substr(egal + 1)));
        parametres_hors_defaut.remove_prefix(std::min(blanc + 1, parametres_hors_defaut.size()));
    }
    // change=C:NAME=VALUE and paint=C:X,Y,W,H:COLOUR, each as many times as
    // there are, their values encoded.
    while (!modifications.empty()) {
        const std::size_t blanc = std::min(modifications.find(' '), modifications.size());
        const std::string_view a = modifications.substr(0, blanc);
        const std::size_t egal = a.find('=');
        if (egal != std::string_view::npos)
            ajouter(std::string(a.substr(0, egal)).c_str(), encoder_adresse(a.substr(egal + 1)));
        modifications.remove_prefix(std::min(blanc + 1, modifications.size()));
    }
    if (cycles > 0) ajouter("cycles", std::to_string(cycles));
    if (vitesse) ajouter("speed", std::to_string(*vitesse));
    if (!touches.empty()) {
        std::string k;
        for (std::size_t i = 0; i < touches.size();) {
            const ToucheScript& t = touches[i];
            // The same key at the slots that follow in the same cycle, as one: C:S:K*N.
            std::size_t n = 1;
            while (i + n < touches.size() && n < 1000 && touches[i + n].touche == t.touche &&
                   touches[i + n].cycle == t.cycle &&
                   touches[i + n].case_fourmi == t.case_fourmi + static_cast<std::int64_t>(n))
                ++n;
            if (i > 0) k += ',';
            k += std::to_string(t.cycle) + ":" + std::to_string(t.case_fourmi) + ":" + t.touche;
            if (n > 1) k += "*" + std::to_string(n);
            i += n;
        }
        ajouter("keys", encoder_adresse(k));
    }
    return q;
}

std::string requete_rejeu(std::string_view texte, std::optional<int> vitesse) {
    std::string q = "replay=" + encoder_adresse(texte);
    if (vitesse) q += "&speed=" + std::to_string(*vitesse);
    return q;
}

}  // namespace fm
