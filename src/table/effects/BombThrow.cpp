#include "table/effects/BombThrow.h"

#include <algorithm>
#include <cmath>

namespace table::effects {

namespace {

// Each piece's largest speed on each axis; the random fraction scales it.
constexpr double kSpeedX[kPieceCount] = {-10, -10, 20, -20, 20, -20, 10, 20};
constexpr double kSpeedY[kPieceCount] = {-10, -20, -10, -10, 10, 10, 20, 10};

// The corners of the cut: three rows of five points over the mask square, the inner ones moved
// off the grid so that the pieces look broken rather than sawn. Border points stay on the border.
constexpr platform::Point kCut[3][5] = {
    {{0, 0}, {110, 0}, {240, 0}, {330, 0}, {450, 0}},
    {{0, 210}, {120, 240}, {215, 205}, {330, 250}, {450, 235}},
    {{0, 450}, {125, 450}, {210, 450}, {345, 450}, {450, 450}},
};
// The cell (row, column) of each piece: the upper pieces fly up, the lower down, each sideways
// the way its cell lies.
struct Cell {
    int row, column;
};
constexpr Cell kCells[kPieceCount] = {{0, 1}, {0, 2}, {0, 3}, {0, 0}, {1, 2}, {1, 0}, {1, 1}, {1, 3}};

std::array<std::array<platform::Point, 4>, kPieceCount> makeMasks() {
    std::array<std::array<platform::Point, 4>, kPieceCount> masks{};
    for (int i = 0; i < kPieceCount; ++i) {
        auto [r, c] = kCells[i];
        masks[i] = {kCut[r][c], kCut[r][c + 1], kCut[r + 1][c + 1], kCut[r + 1][c]};
    }
    return masks;
}

platform::Point offsetBy(platform::Point p, platform::Point d) { return {p.x + d.x, p.y + d.y}; }

}  // namespace

BombFlight bombFlight(platform::Point throwerPanel, platform::Point targetPanel) {
    return {offsetBy(throwerPanel, kBombOffset), offsetBy(targetPanel, kBombOffset)};
}

SparkStart sparkStart(platform::Point flame, platform::Point fuse, const RandomFraction& random) {
    double rotation = random() * 360;
    int frame = std::clamp(2 + static_cast<int>(std::floor(random() * 20)), 2, 21);
    return {offsetBy(flame, fuse), rotation, frame};
}

const std::array<platform::Point, 4>& pieceMask(int piece) {
    static const auto masks = makeMasks();
    return masks[static_cast<std::size_t>(std::clamp(piece, 1, kPieceCount) - 1)];
}

std::array<platform::Point, 4> pieceOutline(int piece) {
    std::array<platform::Point, 4> out = pieceMask(piece);
    for (auto& p : out) p = {p.x * kMaskScaleX, p.y * kMaskScaleY};
    return out;
}

BombThrow::BombThrow(const RandomFraction& random) {
    for (int i = 0; i < kPieceCount; ++i) {
        pieces_[i].dx = kSpeedX[i] * random();
        pieces_[i].dy = kSpeedY[i] * random();
    }
}

void BombThrow::drift() {
    double fastestX = 0;
    for (auto& p : pieces_) {
        p.offset = {p.offset.x + p.dx / kDriftShare, p.offset.y + p.dy / kDriftShare};
        p.dx -= p.dx / kDriftDrag;
        p.dy -= p.dy / kDriftDrag;
        fastestX = std::max(fastestX, std::fabs(p.dx));
    }
    if (fastestX < kDriftStop) phase_ = Phase::Holding;
}

void BombThrow::fade() {
    bool anyLeft = false;
    for (auto& p : pieces_) {
        if (p.gone) continue;
        p.alpha -= kFadeStep;
        if (p.alpha < kFadeGone) p.gone = true;
        else anyLeft = true;
    }
    if (!anyLeft) phase_ = Phase::Done;
}

BombThrow::Event BombThrow::frame() {
    switch (phase_) {
        case Phase::Flying:
            if (++fuseFrame_ < kFuseFrames) return Event::None;
            phase_ = Phase::Drifting;
            return Event::Burst;
        case Phase::Drifting: drift(); return Event::None;
        case Phase::Holding:
            if (--hold_ <= 1) phase_ = Phase::Fading;
            return Event::None;
        case Phase::Fading: fade(); return phase_ == Phase::Done ? Event::PanelBack : Event::None;
        case Phase::Done: return Event::None;
    }
    return Event::None;
}

}  // namespace table::effects
