// Placeholder until the headless runner lands.
namespace backend {
int headlessPlaceholder() { return 0; }
} // namespace backend
