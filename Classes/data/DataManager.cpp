/*
 * Turns sections of the settings bundle into data objects and lays the saved progress over them.
 * The first getInstance builds the route list, grouping stages by lineId; that list stays shared
 * until destroyInstance or another parseStation replaces it, so a change to a stage reaches
 * whoever reads it next. The passenger, quiz, item, rank and staff lists are built afresh on each
 * call and keep no edits. Counters come from the engine's user defaults, while the mark of a
 * cleared stage comes from SaveStore.
 */
#include "data/DataManager.h"

#include "base/Array.h"
#include "base/Dictionary.h"
#include "base/Log.h"
#include "base/String.h"
#include "base/UserDefaults.h"
#include "data/GlobalSetting.h"
#include "data/LineData.h"
#include "data/PassengerData.h"
#include "data/QuizData.h"
#include "data/RankData.h"
#include "data/SaveKey.h"
#include "data/SaveStore.h"
#include "data/StaffData.h"
#include "data/StationData.h"
#include "data/Utils.h"
#include "data/VirtualItem.h"

using engine::Array;
using engine::Dictionary;

namespace {
DataManager* instance = nullptr;  // owned

engine::UserDefaults* store()
{
    return engine::UserDefaults::getInstance();
}

int integerOf(const Dictionary* entry, const char* key)
{
    return entry->valueForKey(key)->intValue();
}

std::string textOf(const Dictionary* entry, const char* key)
{
    return entry->valueForKey(key)->getText();
}

// A bundle section: missing, or not a dictionary, reads as empty.
Dictionary* sectionOf(const char* name)
{
    return GlobalSetting::globalSetting()->objectForKey<Dictionary>(name);
}

// Calls `build` for every dictionary entry of the section, in its order;
// an entry of another kind is reported and skipped.
template <class Build>
void forEachEntry(const Dictionary* section, const char* sectionName, Build build)
{
    // A missing section is no error: nothing is built and the caller's list stays empty.
    if (!section) return;
    for (const auto& [key, object] : *section) {
        if (auto* entry = dynamic_cast<Dictionary*>(object)) {
            build(entry);
        } else {
            engine::log("DataManager: bundle section \"%s\" entry \"%s\" is not a dictionary; skipped",
                        sectionName, key.c_str());
        }
    }
}
}  // namespace

DataManager* DataManager::getInstance()
{
    if (instance) return instance;
    // Published before it is filled, so calls made while filling see it.
    instance = new DataManager();
    // parseStation adds each stage's emblems to the total, so it has to start from 0.
    instance->emblemTotal = 0;
    instance->parseStation(sectionOf("station"));
    return instance;
}

void DataManager::destroyInstance()
{
    // The pointer is cleared before the release, so a getInstance reached from the destructor
    // would build a new catalogue instead of handing out the dying one.
    DataManager* old = instance;
    instance = nullptr;
    if (old) old->release();
}

DataManager::~DataManager()
{
    engine::releaseAndClear(stationList);
}

StationData* DataManager::getStationById(int lineId) const
{
    if (!stationList) return nullptr;
    for (engine::Ref* object : *stationList) {
        auto* station = static_cast<StationData*>(object);
        if (station->lineId == lineId) return station;
    }
    return nullptr;
}

LineData* DataManager::getNextLine(const LineData* line) const
{
    if (!line) return nullptr;
    const StationData* station = getStationById(line->lineId);
    if (!station) return nullptr;
    for (engine::Ref* object : *station->lines) {
        auto* next = static_cast<LineData*>(object);
        // Play runs downwards in a route: after stage 5 comes stage 4. The lowest stage, or one
        // followed by a gap in the ids, gives null.
        if (next->stationId == line->stationId - 1) return next;
    }
    return nullptr;
}

void DataManager::parseStation(Dictionary* section)
{
    // Releasing the old list lets its routes and stages go, so pointers kept from it without a
    // retain must not be used after this call.
    engine::releaseAndClear(stationList);
    stationList = engine::retained(Array::create());
    const int notedEmblemTotal = emblemTotal;
    forEachEntry(section, "station", [&](Dictionary* entry) {
        LineData* line = LineData::create();
        line->stationId = integerOf(entry, "stationID");
        line->lineId = integerOf(entry, "lineID");
        line->stationShortName = textOf(entry, "stationShortName");
        line->trafficLevel = integerOf(entry, "trafficLevel");
        line->helpLevel = integerOf(entry, "helpLevel");
        // A stage starts closed and is opened by emblems of its own, by the clear mark of the
        // stage one above it, or by being first in its route after the sorting below.
        line->locked = true;
        line->bestTime = store()->getIntegerForKey(SaveKey::format(SaveKey::lineTime, line->stationId), 0);
        line->emblems = store()->getIntegerForKey(SaveKey::format(SaveKey::lineEmblem, line->stationId), 0);
        if (line->emblems > 0) line->locked = false;
        emblemTotal += line->emblems;

        // Entries of one route can come in any order; the first one met creates the StationData
        // and supplies its name, unlock point and position, and the same fields of later entries
        // are not read.
        StationData* station = getStationById(line->lineId);
        if (!station) {
            station = StationData::create();
            station->lineId = line->lineId;
            station->lineShortName = textOf(entry, "lineShortName");
            station->lineTitleName = station->lineShortName;
            station->unlockPoint = integerOf(entry, "unlockPoint");
            station->locked = station->lineId > 1;
            if (station->unlockPoint < notedEmblemTotal) station->locked = false;
            // "120_45" gives 120 and 45; with fewer than two pieces the position keeps what
            // StationData::create set.
            const std::vector<std::string> position = Utils::splitString(textOf(entry, "position"), '_');
            if (position.size() >= 2) {
                station->positionX = engine::String::toInt(position[0]);
                station->positionY = engine::String::toInt(position[1]);
            }
            stationList->addObject(station);
        }
        // A clear mark saved for stage 5 opens stage 4; any non-empty text counts as the mark.
        if (!SaveStore::getSaveData(SaveKey::format(SaveKey::lineClear, line->stationId + 1)).empty())
            line->locked = false;
        line->capacityUpgraded =
            store()->getIntegerForKey(SaveKey::format(SaveKey::upgradeCapacity, line->stationId), 0) == 1;
        line->satisfactionUpgraded =
            store()->getIntegerForKey(SaveKey::format(SaveKey::upgradeSatisfaction, line->stationId), 0) == 1;
        station->lines->addObject(line);
    });

    stationList->sortObjects([](engine::Ref* a, engine::Ref* b) {
        return static_cast<StationData*>(a)->lineId < static_cast<StationData*>(b)->lineId;
    });
    for (engine::Ref* object : *stationList) {
        auto* station = static_cast<StationData*>(object);
        // Highest id first, the order of play: 3, 5, 4 becomes 5, 4, 3. Sorting has to wait until
        // the loop above has read every entry.
        station->lines->sortObjects([](engine::Ref* a, engine::Ref* b) {
            return static_cast<LineData*>(a)->stationId > static_cast<LineData*>(b)->stationId;
        });
        // The first stage opens by itself; otherwise a route without saved progress would have
        // every stage closed.
        if (auto* first = station->lines->objectAtIndex<LineData>(0)) first->locked = false;
    }
}

Array* DataManager::parsePassenger(Dictionary* section)
{
    Array* list = Array::create();
    forEachEntry(section, "passenger", [&](Dictionary* entry) {
        PassengerData* p = PassengerData::create();
        p->passengerId = integerOf(entry, "passengerID");
        p->name = textOf(entry, "name");
        p->description = textOf(entry, "description");
        p->shortName = textOf(entry, "shortName");
        // Whole numbers only: a bundle value of 2.5 walks at 2.
        p->walkSpeed = static_cast<float>(integerOf(entry, "walkSpeed"));
        p->frameIntervalTime = static_cast<float>(integerOf(entry, "frameIntervalTime"));
        p->talk = textOf(entry, "talk");
        p->behavior = textOf(entry, "behavior");
        p->behaviorRule = textOf(entry, "behaviorRule");
        p->behaviorWarn = textOf(entry, "behaviorWarn");
        p->takeCount =
            store()->getIntegerForKey(SaveKey::format(SaveKey::passengerTakeTime, p->passengerId), 0);
        // A type without a saved count reads 0 and stays locked; 1 or more opens it.
        p->locked = p->takeCount == 0;
        p->nameEn = textOf(entry, "name_en");
        p->descriptionEn = textOf(entry, "description_en");
        p->talkEn = textOf(entry, "talk_en");
        p->behaviorRuleEn = textOf(entry, "behaviorRule_en");
        p->behaviorWarnEn = textOf(entry, "behaviorWarn_en");
        list->addObject(p);
    });
    return list;
}

Array* DataManager::getPassengerList()
{
    return parsePassenger(sectionOf("passenger"));
}

Array* DataManager::parseQuiz()
{
    Array* list = Array::create();
    // Keeps the section's own order; both languages of a text travel in the QuizData, so the
    // choice between them is left to the reader.
    forEachEntry(sectionOf("quiz"), "quiz", [&](Dictionary* entry) {
        QuizData* q = QuizData::create();
        q->quizId = integerOf(entry, "quizID");
        q->title = textOf(entry, "title");
        q->option1 = textOf(entry, "option1");
        q->option2 = textOf(entry, "option2");
        q->option3 = textOf(entry, "option3");
        q->option4 = textOf(entry, "option4");
        q->answerId = integerOf(entry, "answerID");
        q->desc = textOf(entry, "desc");
        q->descEn = textOf(entry, "desc_en");
        q->titleEn = textOf(entry, "title_en");
        q->option1En = textOf(entry, "option1_en");
        q->option2En = textOf(entry, "option2_en");
        q->option3En = textOf(entry, "option3_en");
        q->option4En = textOf(entry, "option4_en");
        list->addObject(q);
    });
    return list;
}

Array* DataManager::parseItem()
{
    Array* list = Array::create();
    forEachEntry(sectionOf("item"), "item", [&](Dictionary* entry) {
        VirtualItem* v = VirtualItem::create();
        v->itemId = integerOf(entry, "itemID");
        v->name = textOf(entry, "name");
        v->png = textOf(entry, "png");
        v->pngSmall = textOf(entry, "png_small");
        v->needCoin = integerOf(entry, "needCoin");
        v->desc = textOf(entry, "desc");
        v->nameEn = textOf(entry, "name_en");
        v->descEn = textOf(entry, "desc_en");
        v->dykTitle = textOf(entry, "dyk_title");
        v->dykContent = textOf(entry, "dyk_content");
        v->dykTitleEn = textOf(entry, "dyk_title_en");
        v->dykContentEn = textOf(entry, "dyk_content_en");
        list->addObject(v);
    });
    // Sorted by itemId, so the list does not depend on how the dictionary orders its entries.
    list->sortObjects([](engine::Ref* a, engine::Ref* b) {
        return static_cast<VirtualItem*>(a)->itemId < static_cast<VirtualItem*>(b)->itemId;
    });
    return list;
}

Array* DataManager::parseRank()
{
    Array* list = Array::create();
    // Entries stay in section order, not ranked by emblem or coin; a caller that shows places has
    // to sort them.
    forEachEntry(sectionOf("user"), "user", [&](Dictionary* entry) {
        RankData* r = RankData::create();
        r->userId = integerOf(entry, "userID");
        r->name = textOf(entry, "name");
        r->fbId = textOf(entry, "fbID");
        r->wbId = textOf(entry, "wbID");
        r->emblem = integerOf(entry, "emblem");
        r->coin = integerOf(entry, "coin");
        list->addObject(r);
    });
    return list;
}

namespace {
// Both staff lists start here, with slots numbered from 1 to count, all at level 1 and with the
// same costs; the callers then decide which are locked. The slot number is part of the save key,
// so renumbering would detach saved levels and unlocks from their slots.
Array* staffSlots(const LineData* line, int count)
{
    Array* slots = Array::create();
    const Dictionary* setting = sectionOf("setting");
    const int unlockCost = setting ? integerOf(setting, "STAFF_UNLOCK_COST") : 0;
    const int upgradeCost = setting ? integerOf(setting, "STAFF_UPGRADE_COST") : 0;
    for (int i = 1; i <= count; ++i) {
        StaffData* slot = StaffData::create();
        slot->slotIndex = i;
        slot->level = 1;
        slot->kind = 0;
        slot->unlockCost = unlockCost;
        slot->upgradeCost = upgradeCost;
        slots->addObject(slot);
    }
    if (!line) engine::log("DataManager: staff slots asked for no stage; all slots left at level 1");
    return slots;
}
}  // namespace

Array* DataManager::getStaffList(const LineData* line)
{
    Array* slots = staffSlots(line, 6);
    for (engine::Ref* object : *slots) {
        auto* slot = static_cast<StaffData*>(object);
        // Slots 1 to 4 are open from the start, 5 and 6 closed until a level is saved for them.
        slot->locked = slot->slotIndex >= 5;
        if (!line) continue;
        const int level = store()->getIntegerForKey(
            SaveKey::format(SaveKey::staffLevel, line->stationId, slot->slotIndex), 0);
        // A saved level also opens the slot: slot 5 with a saved 2 becomes an open slot of level
        // 2, while 0 means nothing saved and keeps the defaults.
        if (level > 0) {
            slot->level = level;
            slot->locked = false;
        }
    }
    return slots;
}

Array* DataManager::getGateKeeperList(const LineData* line)
{
    Array* slots = staffSlots(line, 8);
    for (engine::Ref* object : *slots) {
        auto* slot = static_cast<StaffData*>(object);
        // Odd slots, 1, 3, 5 and 7, are open; the even ones stay closed until the store holds a
        // non-zero unlock for this stage, and without a stage they stay closed.
        slot->locked = slot->slotIndex % 2 == 0;
        if (slot->locked && line) {
            slot->locked =
                store()->getIntegerForKey(
                    SaveKey::format(SaveKey::gateKeeperUnlock, line->stationId, slot->slotIndex), 0) == 0;
        }
    }
    return slots;
}

void DataManager::resetEmblems()
{
    // The total is cleared before the list is tested, so it goes to 0 even when no routes have
    // been built.
    emblemTotal = 0;
    if (!stationList) return;
    for (engine::Ref* station : *stationList) {
        for (engine::Ref* line : *static_cast<StationData*>(station)->lines)
            static_cast<LineData*>(line)->emblems = 0;
    }
}
