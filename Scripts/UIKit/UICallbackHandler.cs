// A callback without arguments or result. Two handlers are equal when they are bound to the
// same target and method.
public delegate void UICallbackHandler();
