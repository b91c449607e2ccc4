"""The instructions of each rule per ant step, from pairs of callgrind profiles.

Reads lines "ANTS STEPS SHORT_PROFILE LONG_PROFILE" on standard input; each
function's own instructions (without those of the functions it calls) are
the difference between the two profiles, over the steps between them, and
the functions are grouped by the rule they belong to.
"""
import re
import subprocess
import sys

# The first group whose pattern matches a function's name takes it.
REGLES = [
    ("smell", r"sentir|detect_nourriture|voisins_de_couleur"),
    ("pulls", r"attirance|destination|retour_fourmiliere|tirer|trajet|poids|Parts|choix_dest"),
    ("votes and wheel", r"calcul_vot|choix_direction|part_roue|fm::rand\b|Tempos"),
    ("walls, step-back veto", r"obstacle|retour_arriere|regarder_murs"),
    ("lost ants", r"deplac_perdu"),
    ("contacts", r"rencontres|mem_collective|echange|echanger|choisir|deverse_info|index|communication"),
    ("the move", r"affiche_fourmi|gestion_obstacle|poser_pixel|compter_suivie|_setpixel"),
    ("the cycle's own loop", r"fm::cycle\b|fm::boucle|simul_fourmi|avancer_pas|gestion_nourriture|gestion_retour|_kbhit|_getch|echeance|fin_cycle"),
]


def couts(profil):
    """Own instructions by function name."""
    sortie = subprocess.run(
        ["callgrind_annotate", "--inclusive=no", "--auto=no", "--threshold=100", profil],
        check=True, capture_output=True, text=True).stdout
    par_fonction = {}
    for ligne in sortie.splitlines():
        m = re.match(r"\s*([\d,]+)(?:\s+\([^)]*\))?\s+(\S.*)$", ligne)
        if not m or ":" not in m.group(2):
            continue
        nom = m.group(2).split(":", 1)[1].split(" [")[0]
        par_fonction[nom] = par_fonction.get(nom, 0) + int(m.group(1).replace(",", ""))
    return par_fonction


def regle(nom):
    for titre, motif in REGLES:
        if re.search(motif, nom):
            return titre
    return "other"


def main():
    colonnes = []
    for ligne in sys.stdin:
        fourmis, pas, court, long_ = ligne.split()
        a, b = couts(court), couts(long_)
        par_regle = {}
        for nom in set(a) | set(b):
            d = b.get(nom, 0) - a.get(nom, 0)
            par_regle[regle(nom)] = par_regle.get(regle(nom), 0) + d
        colonnes.append((int(fourmis), {k: v / int(pas) for k, v in par_regle.items()}))
    titres = [t for t, _ in REGLES] + ["other"]
    print("| rule | " + " | ".join(f"{n} ants" for n, _ in colonnes) + " |")
    print("|---|" + "---:|" * len(colonnes))
    for t in titres:
        print(f"| {t} | " + " | ".join(f"{c.get(t, 0):.1f}" for _, c in colonnes) + " |")
    print("| **total** | " + " | ".join(f"{sum(c.values()):.1f}" for _, c in colonnes) + " |")


main()
