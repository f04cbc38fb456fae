// The one hook between the runtime and the application: main calls buildRoot once, after
// the runtime is made and before the first frame. The application layer defines it (its
// root object goes onto the stage there); until it does, a placeholder scene is shown: the
// default in PlaceholderRoot.cpp is a weak symbol, so any ordinary definition replaces it.
#pragma once

namespace platform {

class Runtime;
class Settings;

void buildRoot(Runtime& runtime, const Settings& settings);

}  // namespace platform
