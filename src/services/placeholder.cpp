// Placeholder so the library exists before its first module lands.
namespace services_placeholder { int unused = 0; }
