#pragma once
// The movie of a run: an animated GIF of the graphics screen, written frame
// by frame as the run goes, each frame only the rectangle that changed.
#include <cstdint>
#include <string>
#include <vector>

#include "program/ecriture/ecriture.hpp"
#include "simulation/observateurs.hpp"

struct GifFileType;

namespace fm {

// It hears the end of each cycle among the observers of the run.
class Film final : public ObservateurCycle {
public:
    Film() = default;
    Film(const Film&) = delete;
    Film& operator=(const Film&) = delete;
    ~Film();

    // Opens the movie beside `chemin`, for a frame every `tous` cycles, each
    // screen pixel `zoom` x `zoom` (1 ... 8).
    bool ouvrir(const std::string& chemin, int tous, std::string& erreur, int zoom = 1);
    // The graphics screen as it is now, as the next frame; `point` tells
    // where the run stands (the polls made), so that the end adds no frame
    // of the same moment.
    void prendre(std::uint64_t point);
    // End of cycle `cycle`: a frame when it is a multiple of the period.
    void fin_cycle(std::int64_t cycle) override;
    // The last picture, then the file put in place.
    bool finir(std::uint64_t point, std::string& erreur);
    // Nothing is left of it.
    void abandonner();

    bool ouvert() const { return gif_ != nullptr; }

private:
    void encoder(int delai);

    EcritureEnCours sortie_;
    GifFileType* gif_ = nullptr;
    int tous_ = 10;
    int zoom_ = 1;
    int echec_ = 0;  // errno of a failed write, EIO for an encoder error
    std::vector<std::uint8_t> montre_;   // the last frame written
    std::vector<std::uint8_t> attente_;  // the frame taken, written once its delay is known
    std::vector<std::uint8_t> ligne_;
    bool premiere_ = true;
    bool en_attente_ = false;
    std::uint64_t point_ = 0;
};

}  // namespace fm
