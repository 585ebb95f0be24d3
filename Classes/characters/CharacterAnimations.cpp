// Character's depth order, tap tests, pose switches, idles, moods, walk cycles and activity
// animations. They come with the animation work; until then each keeps the character as it is, the
// tap tests answer false and the timed animations answer 0 seconds.
#include "characters/Character.h"

void Character::update(float /*dt*/) {}

bool Character::isTappedCharacter() {
    return false;
}

bool Character::isTappedFrontCharacter() {
    return false;
}

bool Character::isTappedDoctorCharacter() {
    return false;
}

void Character::EnabledGlow() {}

void Character::ShowSittingCharacter(ek::Vec2 /*offset*/) {}
void Character::ShowSleepingCharacter(ek::Vec2 /*offset*/, bool /*flip*/) {}
void Character::ShowBackCharacter(ek::Vec2 /*offset*/) {}
void Character::ShowSideCharacter(ek::Vec2 /*offset*/) {}
void Character::ShowCrossCharacter(ek::Vec2 /*offset*/, bool /*flip*/) {}
void Character::ShowFrontCharacter(ek::Vec2 /*offset*/) {}

void Character::NormalAnimation(int /*mood*/) {}

void Character::CharacterBrething() {}
void Character::NormalAnimationOfCustomer() {}
void Character::CrossServantAnimation() {}
void Character::CrossTeacherAnimation() {}
void Character::HappyAnimation() {}
void Character::SadAnimation() {}
void Character::AngryAnimation() {}
void Character::HandUp() {}
void Character::NoNoAnimation() {}
void Character::TypingAnimation() {}
void Character::ReadMagazine() {}
void Character::ListenMusic() {}
void Character::WalkingAnimation() {}

float Character::PlayAnimation(int /*code*/) {
    return 0.0f;
}

float Character::PlayAnimationOfPatient(int /*code*/) {
    return 0.0f;
}

void Character::PlayAnimationOfKids(int /*code*/, int /*repeats*/, float /*pause*/) {
    animDone = false;
}

float Character::PlayAnimationOfKids1(int /*code*/, int /*repeats*/) {
    return 0.0f;
}

void Character::PlayAnimationOfTeacher(int /*code*/) {}

void PlayAnimationOfBaby(ek::Sprite* /*baby*/, int /*type*/, int /*look*/) {}
