// Registration for scene files of the seven scene controllers and the title's grown-ups' corner:
// their editor-set fields and the scene-bound operations that buttons, animation events and other
// components call on them.
#include "scenes/RegisterScenes.h"

#include "platform/core/Registry.h"
#include "scenes/GrownUps.h"
#include "scenes/SCript22.h"
#include "scenes/Script0.h"
#include "scenes/Script1.h"
#include "scenes/Script2.h"
#include "scenes/Script3.h"
#include "scenes/Script33.h"
#include "scenes/Script4.h"

namespace game {

// Enters each scene component in the registry under a text name, and chains onto that entry the
// fields and operations that scene files may use. The strings are the link to the scene content,
// so a C++ method can be renamed freely as long as its string stays, while a changed string breaks
// the scenes that use it. The spelling counts, odd capitals included.
void registerScenesComponents(platform::Registry& r) {
    r.add<Script0>("Script0")
        .op("next", &Script0::next)
        .op("La", &Script0::La)
        .op("Soundss", &Script0::Soundss)
        .op("P", &Script0::P);
    r.add<Script1>("Script1").op("movement", &Script1::movement).op("next", &Script1::next);
    r.add<SCript22>("SCript22").op("menable", &SCript22::menable).op("next", &SCript22::next);
    // A field entry gives the registry the member itself, to be filled from the scene, where an op
    // entry gives it a method to call.
    r.add<Script33>("Script33")
        .field("bgg", &Script33::bgg)
        .op("indi", &Script33::indi)
        .op("soienable", &Script33::soienable)
        .op("Button", &Script33::Button)
        .op("BtnMove", &Script33::BtnMove)
        .op("Des", &Script33::Des)
        .op("CupFinal", &Script33::CupFinal)
        .op("opendoor", &Script33::opendoor)
        .op("taskpartcile", &Script33::taskpartcile)
        .op("next", &Script33::next);
    r.add<Script4>("Script4").op("next", &Script4::next);
    // Open only asks for the parental gate; the panel is shown once that is passed. The method
    // refresh() is private and has no entry, as the others call it themselves.
    r.add<GrownUps>("GrownUps")
        .op("Open", &GrownUps::Open)
        .op("Close", &GrownUps::Close)
        .op("Effects", &GrownUps::Effects)
        .op("Music", &GrownUps::Music)
        .op("Privacy", &GrownUps::Privacy);
    r.add<Script2>("Script2")
        .field("Cnva", &Script2::Cnva)
        .op("canenable", &Script2::canenable)
        .op("Cakeess", &Script2::Cakeess)
        .op("fol", &Script2::fol)
        .op("next", &Script2::next)
        .op("reply", &Script2::reply);
    r.add<Script3>("Script3")
        .field("Panels", &Script3::Panels)
        .op("btnenable", &Script3::btnenable)
        .op("AAA", &Script3::AAA)
        .op("BBB", &Script3::BBB)
        .op("CCC", &Script3::CCC)
        .op("H", &Script3::H)
        .op("C", &Script3::C)
        .op("E", &Script3::E)
        .op("EA", &Script3::EA)
        .op("next", &Script3::next)
        .op("music", &Script3::music)
        .op("enabanima", &Script3::enabanima)
        .op("Re", &Script3::Re)
        .op("home", &Script3::home)
        .op("reply", &Script3::reply)
        .op("rate", &Script3::rate);
}

} // namespace game
