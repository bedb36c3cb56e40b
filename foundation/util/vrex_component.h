#pragma once
// Base of the library's components. It adds nothing yet; it marks the
// classes that are components and gives them a virtual destructor.

class TVrexComponent {
 public:
  TVrexComponent() = default;
  virtual ~TVrexComponent() = default;
  TVrexComponent(const TVrexComponent&) = default;
  TVrexComponent& operator=(const TVrexComponent&) = default;
};
