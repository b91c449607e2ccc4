#pragma once
// The program as its users run it, for the tests that drive the executable:
// a folder of its own for each test, the program run there, what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fm::test {

struct Resultat {
    int statut = -1;
    std::string sortie;
    std::string erreurs;
};

inline std::string lire(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string pour_le_shell(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return r + "'";
}

inline std::vector<std::string> lignes(const std::string& t) {
    std::vector<std::string> r;
    std::istringstream s(t);
    for (std::string l; std::getline(s, l);) r.push_back(l);
    return r;
}

// The fields of a line of CSV without quotes.
inline std::vector<std::string> champs(const std::string& ligne) {
    std::vector<std::string> c(1);
    for (const char k : ligne) {
        if (k == ',') c.emplace_back();
        else c.back() += k;
    }
    return c;
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        dossier_ = std::filesystem::temp_directory_path() /
                   ("fourmiliere-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
    }
    void TearDown() override { std::filesystem::remove_all(dossier_); }

    std::filesystem::path chemin(const std::string& nom) const { return dossier_ / nom; }

    // A shell command run in the test's folder; its status.
    int shell(const std::string& commande) const {
        const int brut = std::system(("cd " + pour_le_shell(dossier_.string()) + " && " + commande).c_str());
        return WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
    }

    // Runs the program in the test's folder, nothing on its standard input.
    Resultat lancer(const std::vector<std::string>& args) const {
        std::string commande = pour_le_shell(FOURMILIERE_EXE);
        for (const auto& a : args) commande.append(" ").append(pour_le_shell(a));
        Resultat r;
        r.statut = shell(commande + " </dev/null >stdout 2>stderr");
        r.sortie = lire(chemin("stdout"));
        r.erreurs = lire(chemin("stderr"));
        return r;
    }

    std::filesystem::path dossier_;
};

}  // namespace fm::test
