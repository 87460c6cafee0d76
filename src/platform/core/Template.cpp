/*
 * Wraps a plain function as a template source, held by shared pointer so that copies of the
 * Template use the same function object; building from an empty function gives nullptr instead of
 * throwing.
 */
#include "platform/core/Template.h"

namespace bd {

namespace {
class FunctionTemplate : public TemplateSource {
public:
    explicit FunctionTemplate(std::function<GameObject*(World&, GameObject*)> fn)
        : fn_(std::move(fn)) {}
    GameObject* build(World& world, GameObject* parent) const override {
        return fn_ ? fn_(world, parent) : nullptr;
    }

private:
    std::function<GameObject*(World&, GameObject*)> fn_;
};
}  // namespace

Template Template::fromFunction(std::string name,
                                std::function<GameObject*(World&, GameObject* parent)> build) {
    return Template(std::move(name), std::make_shared<FunctionTemplate>(std::move(build)));
}

}  // namespace bd
