// Placeholder so the library exists before its first module lands.
namespace app_placeholder { int unused = 0; }
