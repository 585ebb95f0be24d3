// The free state fields that the game's sprite types (MSSprite, SC9Sprite) carry for the screens that
// use them as game pieces: which item a sprite is, where it stands in a sequence, and its busy,
// burned and ready flags.
#pragma once

struct SpriteStateFields {
    void setIdentity(int identity) { Identity = identity; }
    int getIdentity() const { return Identity; }
    void setIndex(int index) { Index = index; }
    int getIndex() const { return Index; }
    void setIsBusy(bool busy) { IsBusy = busy; }
    bool getIsBusy() const { return IsBusy; }
    void setIsBurned(bool burned) { IsBurned = burned; }
    bool getIsBurned() const { return IsBurned; }
    void setIsItemReady(bool ready) { IsItemReady = ready; }
    bool getIsItemReady() const { return IsItemReady; }
    void setReceipe(int receipe) { Receipe = receipe; }
    int getReceipe() const { return Receipe; }
    void setActionStep(int step) { ActionStep = step; }
    int getActionStep() const { return ActionStep; }

    void setAll(int index, int identity, bool isBusy, bool isBurned, bool isItemReady, int actionStep,
                int receipe) {
        Index = index;
        Identity = identity;
        resetAll(isBusy, isBurned, isItemReady, actionStep, receipe);
    }
    void resetAll(bool isBusy, bool isBurned, bool isItemReady, int actionStep, int receipe) {
        IsBusy = isBusy;
        IsBurned = isBurned;
        IsItemReady = isItemReady;
        ActionStep = actionStep;
        Receipe = receipe;
    }

    int Identity = 0;
    int Index = 0;
    bool IsBusy = false;
    bool IsBurned = false;
    bool IsItemReady = false;
    int Receipe = 0;
    int ActionStep = 0;
};
