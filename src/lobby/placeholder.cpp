// Placeholder so the library exists before its first module lands.
namespace lobby_placeholder { int unused = 0; }
