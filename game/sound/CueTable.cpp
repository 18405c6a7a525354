#include "game/sound/CueTable.h"

#include <algorithm>
#include <cmath>

#include "game/sound/SoundNames.h"

namespace game {

namespace {

// Steps of the brick and the ball ladders.
constexpr int kBrickSteps = 7;
constexpr int kBallSteps = 8;
constexpr float kUndoSlidePitch = 0.85f;

int integer(const nlohmann::json& fields, const char* key) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_number() ? it->get<int>() : 0;
}

std::string text(const nlohmann::json& fields, const char* key) {
    const auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

float CueTable::ScaleStep(int root, int degree) {
    static constexpr int kPentatonic[5] = {0, 2, 4, 7, 9};
    const int at = root + degree;
    const int semitones = 12 * (at / 5) + kPentatonic[at % 5] - kPentatonic[root % 5];
    return static_cast<float>(std::pow(2.0, semitones / 12.0));
}

void CueTable::Hear(const std::string& event, const nlohmann::json& fields) {
    frame_.push_back({event, fields.is_object() ? fields : nlohmann::json::object()});
}

Feedback CueTable::EndFrame() {
    ++frames_;
    Feedback out;
    for (size_t i = 0; i < frame_.size(); ++i) {
        const Heard& e = frame_[i];
        if (e.event == "slide") {
            // The first brick of a slide is laid as it is planned, just before the slide is
            // reported: bricks waiting in this frame are this slide's.
            slideKind_ = text(e.fields, "kind");
            slideCells_ = integer(e.fields, "cells");
            bricksLaid_ = 0;
            bricksPicked_ = 0;
            // A swipe that did nothing is reported as a bump right after its slide, and bumps
            // instead of swishing.
            const bool bumps = i + 1 < frame_.size() && frame_[i + 1].event == "bump";
            if (!bumps)
                out.cues.push_back(
                    {SoundNames::SLIDE, slideKind_ == "undo" ? kUndoSlidePitch : 1.0f});
            while (pendingBricks_ > 0) layBrick(out);
            continue;
        }
        while (pendingBricks_ > 0) layBrick(out);
        play(out, e);
    }
    frame_.clear();
    while (pendingBricks_ > 0) layBrick(out);
    if (popCount_ >= 0 && frames_ - lastPop_ >= kPopFrames) {
        // The first ball at the bottom of the ladder, the last before the area is full at its top.
        const double fill = static_cast<double>(popCount_) / capacity_;
        const int step = std::min(kBallSteps, static_cast<int>(fill * (kBallSteps + 1)));
        out.cues.push_back({SoundNames::POP, ScaleStep(3, step)});
        lastPop_ = frames_;
        popCount_ = -1;
    }
    return out;
}

void CueTable::layBrick(Feedback& out) {
    --pendingBricks_;
    ++bricksLaid_;
    out.cues.push_back({SoundNames::BRICK, ScaleStep(0, std::min(bricksLaid_ - 1, kBrickSteps))});
    if (slideKind_ == "closing" && bricksLaid_ == slideCells_)
        out.pulses.push_back(kClosingBrickPulse);
}

void CueTable::play(Feedback& out, const Heard& e) {
    const std::string& name = e.event;
    if (name == "brickLaid") {
        ++pendingBricks_;
    } else if (name == "brickPicked") {
        ++bricksPicked_;
        const int step = std::clamp(slideCells_ - bricksPicked_, 0, kBrickSteps);
        out.cues.push_back({SoundNames::PICK, ScaleStep(0, step)});
    } else if (name == "wallClosed") {
        out.cues.push_back({SoundNames::BELL});
        out.pulses.push_back(kWallClosedPulse);
    } else if (name == "area") {
        capacity_ = integer(e.fields, "capacity");
        filling_ = capacity_ > 0;
        popCount_ = -1;
        // An area with no room for a ball is full at once.
        if (!filling_) out.cues.push_back({SoundNames::WIN});
    } else if (name == "ballSpawned" || name == "ballCloned") {
        if (!filling_) return;
        const int count = integer(e.fields, "count");
        if (count >= capacity_) {
            filling_ = false;
            popCount_ = -1;
            out.cues.push_back({SoundNames::WIN});
        } else {
            popCount_ = count;
        }
    } else if (name == "state") {
        const std::string to = text(e.fields, "to");
        if (to == "GameOverLose" && text(e.fields, "from") != to) {
            out.cues.push_back({SoundNames::LOSS});
            out.pulses.push_back(kLossPulse);
        }
    } else if (name == "bump") {
        out.cues.push_back({SoundNames::BUMP});
    } else if (name == "press") {
        out.cues.push_back({SoundNames::CLICK});
    }
}

}  // namespace game
