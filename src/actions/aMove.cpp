// Movement actions: three ways to add a force to objects ("AddForceXY", "AddForceAL", "AddForceVers"), and
// two contact responses, "Rebondir" (bounce away from other objects) and "Ecarter" (step out of their way).
#include <cmath>

#include "actions/ActionCall.h"
#include "actions/Actions.h"
#include "events/Chercher.h"
#include "scene/SceneIG.h"

namespace {
// The force actions evaluate their parameters once per execution and give every designated object a copy.
void AppendToDesignated(const ActionCall& call, const Force& force) {
    if (!(force.persistence >= 0 && force.persistence <= 1))
        ReportFallback(Mistake::PersistenceRange, [&] { return "persistence " + std::to_string(force.persistence); });
    // Adding a force moves no object: the list's storage is read once.
    Object* const objects = call.scene->objects.data();
    for (int index : call.DesignatedInPlace())
        objects[index].forces.push_back(force);
}

// The other objects of "Rebondir" and "Ecarter", named by parameter 1: within the selection when loc is
// set, in the whole scene otherwise.
std::vector<int> OtherObjects(const ActionCall& call) {
    if (!call.loc)
        return NamedObjects(call.scene, call.call.Slot(1));
    return call.selection ? AllBearing(call.scene, call.call.Slot(1), *call.selection) : std::vector<int>();
}

// A position edge as an int, truncated toward zero; an edge beyond the int range becomes the most negative int.
int Edge(float v) {
    return ToIntField(static_cast<double>(v));
}

// The velocity a bounce leaves on one axis: 10 pixels per second away from the other object.
constexpr float kBounceSpeed = 10.f;

const ActionEntry kMoveActions[] = {
    {"AddForceXY",
     CallUsual<AddForceXY>,
     {pk::Object, pk::Expression, pk::Expression, pk::Persistence},
     "add a force by its x and y, in pixels per second"},
    {"AddForceAL",
     CallUsual<AddForceAL>,
     {pk::Object, pk::Expression, pk::Expression, pk::Persistence},
     "add a force by angle (degrees, 90 is down) and length"},
    {"AddForceVers",
     CallUsual<AddForceVers>,
     {pk::Object, pk::Object, pk::Expression, pk::Persistence},
     "add a force of that length towards the target object"},
    {"Rebondir",
     CallUsual<ActRebondir>,
     {pk::Object, pk::Object},
     "turn the object away from the other objects for one frame"},
    {"Ecarter", CallUsual<ActEcarter>, {pk::Object, pk::Object}, "move the object out of the other objects' way"},
};
} // namespace

void AddForceXY(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    Force force;
    force.x = ToFloatField(call.EvalParam(1));
    force.y = ToFloatField(call.EvalParam(2));
    force.persistence = ToFloatField(call.EvalParam(3));
    force.CalculAL();
    AppendToDesignated(call, force);
}

void AddForceAL(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    Force force;
    force.angle = ToFloatField(call.EvalParam(1));
    force.longueur = ToFloatField(call.EvalParam(2));
    force.persistence = ToFloatField(call.EvalParam(3));
    force.CalculXY();
    AppendToDesignated(call, force);
}

void AddForceVers(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    int target = -1;
    if (!call.loc)
        target = FirstNamedObject(scene, compiled.Slot(1));
    else if (selection)
        target = FirstBearing(scene, compiled.Slot(1), *selection);
    if (target < 0)
        return; // no target: nothing is evaluated, nothing is added

    Force force;
    force.longueur = ToFloatField(call.EvalParam(2));
    force.persistence = ToFloatField(call.EvalParam(3));
    if (!(force.persistence >= 0 && force.persistence <= 1))
        ReportFallback(Mistake::PersistenceRange, [&] { return "persistence " + std::to_string(force.persistence); });
    for (int index : call.DesignatedInPlace()) {
        const Object& to = scene->objects[static_cast<size_t>(target)];
        Object& object = scene->objects[static_cast<size_t>(index)];
        // The single-precision angle between the top-left corners, turned into degrees with pi taken as 3.14.
        const float radians = std::atan2(to.y - object.y, to.x - object.x);
        force.angle = static_cast<float>(radians * 180 / 3.14);
        force.CalculXY();
        object.forces.push_back(force);
    }
}

void ActRebondir(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    const std::vector<int> others = OtherObjects(call);
    for (int a : call.Designated()) {
        for (int b : others) {
            if (b == a)
                continue;
            Object& A = scene->objects[static_cast<size_t>(a)];
            const Object& B = scene->objects[static_cast<size_t>(b)];
            // An axis the own force already moves along is left as it is.
            if (A.force.x == 0) {
                const float wanted = B.x > A.x ? -kBounceSpeed : kBounceSpeed;
                A.force.x = wanted - A.TotalForceX();
                A.force.CalculAL();
            }
            if (A.force.y == 0) {
                const float wanted = B.y > A.y ? -kBounceSpeed : kBounceSpeed;
                A.force.y = wanted - A.TotalForceY();
                A.force.CalculAL();
            }
        }
    }
}

void ActEcarter(SceneIG* scene, std::vector<int>* selection, const CompiledAction& compiled) {
    const ActionCall call(scene, selection, compiled);
    const std::vector<int> others = OtherObjects(call);
    for (int a : call.Designated()) {
        for (int b : others) {
            if (b == a)
                continue;
            Object& A = scene->objects[static_cast<size_t>(a)];
            const Object& B = scene->objects[static_cast<size_t>(b)];
            const float aWidth = A.GetWidth(), aHeight = A.GetHeight();
            // Every edge is taken, truncated, before A moves.
            const int aLeft = Edge(A.x), bLeft = Edge(B.x);
            const int aRight = Edge(A.x + aWidth), bRight = Edge(B.x + B.GetWidth());
            const int aTop = Edge(A.y), bTop = Edge(B.y);
            const int aBottom = Edge(A.y + aHeight), bBottom = Edge(B.y + B.GetHeight());

            if (aLeft < bLeft)
                A.x = static_cast<float>(bLeft) - aWidth; // just left of B
            else if (bRight < aRight)
                A.x = static_cast<float>(bRight); // from B's right edge on

            if (aTop < bTop)
                A.y = static_cast<float>(bTop) - aHeight; // just above B
            else if (bBottom < aBottom)
                A.y = static_cast<float>(bBottom); // from B's bottom edge on
        }
    }
}

ActionTable MoveActionTable() {
    return MakeActionTable(kMoveActions);
}
