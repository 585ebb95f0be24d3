// The entry fade's record of opacities: a node recorded twice keeps the first value.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/Effects.h"
#include "core/Globals.h"
#include "scene/Layer.h"

namespace {

class EffectsFadeTest : public ektest::GameTest {};

TEST_F(EffectsFadeTest, ClearingTwiceStillFadesBackToTheFirstOpacity) {
    ek::Layer* popup = ek::Layer::create();
    ek::Node* dim = ek::Node::create();
    dim->setOpacity(128);
    popup->addChild(dim);
    scene()->addChild(popup);

    setChildOpacityZero(popup);
    EXPECT_EQ(dim->getOpacity(), 0);
    setChildOpacityZero(popup);  // now at 0: the record must stay 128
    EXPECT_EQ(ActionMAP.at(dim), 128);

    ActionAllChild(popup, 0.1f);
    advance(0.2f);
    EXPECT_EQ(dim->getOpacity(), 128);
}

}  // namespace
