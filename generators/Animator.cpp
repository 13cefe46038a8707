#include "generators/Animator.h"

void VexlorProcessor::Animator::pickKnobs (bool) {}

void VexlorProcessor::Animator::applySpeed() {}

//==============================================================================
void VexlorProcessor::setAnimationOn (bool on)
{
    if (on == isAnimationOn())
        return;

    if (on)
    {
        animator = std::make_unique<Animator> (*this);
        animator->startTimerHz (20);
        animator->pickKnobs (false);
    }
    else
    {
        animator.reset();
    }

    parameters.state.setProperty ("animOn", on, nullptr);
}

void VexlorProcessor::reRollAnimation()
{
    if (animator != nullptr)
        animator->pickKnobs (false);
}

void VexlorProcessor::refreshAnimation()
{
    if (animator != nullptr)
        animator->pickKnobs (true);
}

void VexlorProcessor::applyAnimationSpeed()
{
    if (animator != nullptr)
        animator->applySpeed();
}
