#include "display/web/lien_web.hpp"

#include <optional>
#include <string>
#include <utility>

#include "display/web/affichage_web.hpp"

namespace fm {

namespace {

// A key a script can hold.
bool imprimable(int code) { return code >= 0x20 && code <= 0x7E; }

// What an address may carry unencoded.
bool sur(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~' || c == ':';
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
    ToucheScript t{f.cycle + 1, 1, static_cast<char>(code)};
    // In step mode the poll of the slot has been made: the key waits from
    // the next slot's (a slot past the last is the next cycle's first).
    if (case_attendue > 0) t.case_fourmi = case_attendue + 1;
    tapees_.push_back(t);
}

// A key typed on the page reached the queue before the address's keys of
// the same poll, which wait from that poll.
std::vector<ToucheScript> LienCourse::touches(std::int64_t n) const {
    std::vector<ToucheScript> t;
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

std::string requete_course(unsigned int graine, int fourmis, std::int64_t cycles, std::optional<int> vitesse,
                           const std::vector<ToucheScript>& touches, std::string_view parametres) {
    std::string q = "seed=" + std::to_string(graine) + "&ants=" + std::to_string(fourmis);
    // Names, digits, on and off: nothing to encode.
    if (!parametres.empty()) {
        q += '&';
        for (const char c : parametres) q += c == ' ' ? '&' : c;
    }
    if (cycles > 0) q += "&cycles=" + std::to_string(cycles);
    if (vitesse) q += "&speed=" + std::to_string(*vitesse);
    if (!touches.empty()) {
        q += "&keys=";
        static const char hex[] = "0123456789ABCDEF";
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const ToucheScript& t = touches[i];
            if (i > 0) q += "%2C";
            q += std::to_string(t.cycle) + ":" + std::to_string(t.case_fourmi) + ":";
            const unsigned char c = static_cast<unsigned char>(t.touche);
            if (sur(static_cast<char>(c))) {
                q += static_cast<char>(c);
            } else {
                q += '%';
                q += hex[c >> 4];
                q += hex[c & 15];
            }
        }
    }
    return q;
}

}  // namespace fm
